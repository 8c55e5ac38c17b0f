#include "export/month_key.h"

#include <cstring>
#include <string>

#include "failure/failure.h"

namespace orv {
namespace {

[[noreturn]] void NotAWholeNumber(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message.append("'").append(text).append("' ist kein g\xFCltiger Integerwert");
  Raise(EConvertError(std::move(message)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int32_t ParseWholeNumber(std::string_view text) {
  size_t i = 0;
  const size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == end) NotAWholeNumber(text);
  uint64_t value = 0;
  if (hex) {
    int significant = 0;
    for (; i < end; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) NotAWholeNumber(text);
      if (value != 0 || digit != 0) ++significant;
      if (significant > 8) NotAWholeNumber(text);
      value = value * 16 + static_cast<uint64_t>(digit);
    }
    // A 32-bit two's-complement pattern, negated by a sign before it.
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') NotAWholeNumber(text);
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > limit) NotAWholeNumber(text);
  }
  return negative ? static_cast<int32_t>(0 - static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

// Whether the key is six digits, the first not 0, and its next key six
// digits too; if so, writes the next key to out. The year and the month
// then read as plain decimal numbers, the year's text has no leading zero
// and stays four digits (9999 steps to 10000 only from a month of 12 or
// more), and the new month is 1 to 12, always two digits. The new key is
// formed in a word, so key and out may be one.
bool StepRegularMonthKeyInto(const char* key, char* out) {
  const uint64_t digits = RegularKeyDigits(key, 6);
  if (digits == 0) return false;
  const KeyNumbers numbers = KeyNumbersOf(digits);
  if (numbers.month < 12) [[likely]] {
    // The year's four characters as they are, and the next month's two
    // from a table of them, by month 0 to 11.
    static constexpr char kNextMonths[] = "010203040506070809101112";
    const uint64_t year = base::LoadLittle(key, 4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(year >> (8 * i));
    std::memcpy(out + 4, kNextMonths + 2 * numbers.month, 2);
    return true;
  }
  if (numbers.year == 9999) return false;  // 9999 becomes five digits
  const auto year = static_cast<uint64_t>(numbers.year + 1);
  uint64_t next =
      year / 1000 | (year / 100 % 10) << 8 | (year / 10 % 10) << 16 | (year % 10) << 24 | uint64_t{1} << 40;
  next += base::LowBytes(base::EveryByte('0'), 6);
  for (int i = 0; i < 6; ++i) out[i] = static_cast<char>(next >> (8 * i));
  return true;
}

bool StepRegularMonthKey(char* key, size_t size) { return size == 6 && StepRegularMonthKeyInto(key, key); }

std::string NextMonthKey(std::string_view key) {
  std::string next(key);
  StepMonthKey(next);
  return next;
}

void StepMonthKey(std::string& key) {
  if (!StepRegularMonthKey(key.data(), key.size())) key = NextMonthKeyByRules(key);
}

std::string NextMonthKeyByRules(std::string_view key) {
  int32_t year = ParseWholeNumber(key.substr(0, 4));
  int32_t month = ParseWholeNumber(key.size() > 4 ? key.substr(4, 2) : std::string_view());
  if (month >= 12) {
    ++year;
    month = 1;
  } else {
    ++month;
  }
  // A month of one character gets a leading "0"; "-4" stays as it is.
  const char* pad = month >= 0 && month <= 9 ? "0" : "";
  return std::to_string(year) + pad + std::to_string(month);
}

}  // namespace orv
