#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/byte_order.h"
#include "base/word_bytes.h"

namespace orv {

// The key of the month after the given one; raises EConvertError when its
// year text (characters 1 to 4) or month text (5 and 6) is no whole number.
std::string NextMonthKey(std::string_view key);

// As NextMonthKey, the key replaced by the next one; a key of six digits
// with a year from 1000 to 9998, or 9999 and a month below 12, is stepped
// where it stands, without building the numbers' texts.
void StepMonthKey(std::string& key);

// The six characters of a key as digit values in one word, the first in
// the lowest byte, when all six are digits and the first is not 0, the
// form of every regular key; 0 for any other key.
inline uint64_t RegularKeyDigits(const char* key, size_t size) {
  if (size != 6) return 0;
  const uint64_t word = base::LoadLittle(key, 6);
  if (base::LowBytes(base::NonDigitBytes(word), 6) != 0 || (word & 0xFF) == '0') return 0;
  return word - base::LowBytes(base::EveryByte('0'), 6);
}

// The year and the month of the digits RegularKeyDigits gives, from their
// pairs.
struct KeyNumbers {
  int32_t year, month;
};
inline KeyNumbers KeyNumbersOf(uint64_t digits) {
  const uint64_t pairs = base::DigitPairs(digits);
  return {static_cast<int32_t>((pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF)),
          static_cast<int32_t>((pairs >> 32) & 0xFF)};
}

// Steps a key of six digits in place, as StepMonthKey would, and gives
// true; gives false and leaves any other key as it is. It never fails.
bool StepRegularMonthKey(char* key, size_t size);
// As StepRegularMonthKey for the six characters from key, the next key
// written to the six from out, which may be key itself.
bool StepRegularMonthKeyInto(const char* key, char* out);

// As StepRegularMonthKeyInto for a key it wrote, whose month is then 01
// to 12: one below 12 steps in its last digit alone, or from 09 to 10, and
// the year stays. out must not overlap the key.
inline bool StepSteppedMonthKeyInto(const char* key, char* out) {
  if (key[4] == '0' || key[5] < '2') [[likely]] {
    std::memcpy(out, key, 4);
    const bool nine = key[5] == '9';
    out[4] = nine ? '1' : key[4];
    out[5] = nine ? '0' : static_cast<char>(key[5] + 1);
    return true;
  }
  return StepRegularMonthKeyInto(key, out);
}

// NextMonthKey by its rules alone, for every key: the reference the step in
// place is held to.
std::string NextMonthKeyByRules(std::string_view key);

// A signed 32-bit whole number in decimal or with a hexadecimal prefix
// ("$", "x", "X", "0x", "0X"); raises EConvertError for anything else.
int32_t ParseWholeNumber(std::string_view text);

}  // namespace orv
