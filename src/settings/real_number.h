#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/byte_order.h"
#include "base/word_bytes.h"
#include "extended/extended.h"

namespace orv {

// The value of a number text in extended precision, or no value when the
// text is not a number (including a value beyond the extended range).
std::optional<Extended> ParseRealNumber(std::string_view text, char decimalSeparator);

// The same value as ParseRealNumber's, narrowed to a double, for a sign and
// digits with at most one separator among them, up to seven on either side
// of it or eight without it, and nothing else; false for every other text,
// which is left to ParseRealNumber. Inline, as it is most of a value's
// reading, and mostly its text is one word.
inline bool ReadShortRealNumber(std::string_view text, char decimalSeparator, double& value);

// As ReadShortRealNumber of a text of one to eight bytes, given as the
// word of the bytes from its start, the first lowest, and its length: the
// bytes of the word past the text may be any. False where
// ReadShortRealNumber may yet read the text: a sign first, and a
// separator that is a sign, are left to it.
inline bool ReadWordRealNumber(uint64_t word, size_t length, char decimalSeparator, double& value);

namespace detail {

// The same reading with every digit step done in extended arithmetic: the
// reference the fast reading is checked against.
std::optional<Extended> ParseRealNumberSlow(std::string_view text, char decimalSeparator);

// The parts of ReadShortRealNumber out of line: from the sign on, the short
// form longer than a word, and the separator alone, by its two runs of
// digits; and value set to the double of digits and the count of fraction
// digits by the extended steps. Both give whether they set value.
bool ReadShortRuns(const char* p, const char* end, char decimalSeparator, bool negative, double& value);
bool SetShortValue(bool negative, uint64_t digits, int fractionDigits, double& value);

// A text of one to eight bytes, digits and at most one separator, read as
// one word: checked at once, the separator taken out, the digits converted
// at once. Gives false for any other such text; otherwise the digits as
// one whole number, below 10^8, and the count of those after the
// separator, at most 7. The text is the low length bytes of loaded, the
// first lowest; what lies above them goes out at the top.
inline bool WordDigitsOf(uint64_t loaded, size_t length, char decimalSeparator, uint64_t& digits,
                         int& fractionDigits) {
  // The text at the top of the word, its last byte highest, zeros below;
  // the flags of the bytes above the text go out at the top, as each
  // byte's flag is its own.
  const int below = 8 * static_cast<int>(8 - length);
  const uint64_t word = loaded << below;
  const uint64_t others = base::NonDigitBytesEach(loaded) << below;
  uint64_t closed = word;
  fractionDigits = 0;
  if (others != 0) {
    // One byte that is no digit, and it the separator; the digits below it
    // move up a place over it.
    const size_t place = base::FirstFlagged(others);
    if ((others & (others - 1)) != 0 || static_cast<char>(word >> (8 * place)) != decimalSeparator)
      return false;
    const uint64_t upTo = (others << 1) - 1;  // the bits of the separator's byte and below
    closed = word ^ ((word ^ (word << 8)) & upTo);
    fractionDigits = 7 - static_cast<int>(place);
  }
  digits = base::EightDigitsValue(closed & base::EveryByte(0x0F));
  return true;
}

// WordDigitsOf the text of length one to eight at p.
inline bool WordDigits(const char* p, size_t length, char decimalSeparator, uint64_t& digits,
                       int& fractionDigits) {
  return WordDigitsOf(base::LoadLittle(p, length), length, decimalSeparator, digits, fractionDigits);
}

// 10^0 to 10^4, each exact.
inline constexpr double kExactPowersOfTen[5] = {1, 10, 100, 1000, 10000};

// value set to the double of a word's digits n < 10^8 and count k of
// fraction digits. For k up to 4 one division of doubles gives it: the
// extended steps round x = n / 10^k to 64 bits and then to 53, the
// division once to 53, and the two differ only where the first rounding
// reaches a point halfway between two doubles, M = m 2^(b-53) with 2^b <=
// x, from beside it. But x - M = (n 2^(53-b) - m 10^k) / (10^k 2^(53-b)),
// whose numerator is a whole number divisible by 2^k, as b < 27 and so 53
// - b > k; where x is not M it lies at least 2^(b-53) / 5^k away, more
// than the 2^(b-64) the first rounding moves it, as 5^k < 2^11. The
// division rounds to nearest, as every target starts and nothing here
// changes; the x87, where it computes doubles, rounds to 64 bits first or
// not, alike by the above. For k of 5 to 7 the two can differ (n = 2877
// for k = 6), and the steps are taken.
inline bool SetWordValue(bool negative, uint64_t digits, int fractionDigits, double& value) {
  if (fractionDigits > 4) [[unlikely]]
    return SetShortValue(negative, digits, fractionDigits, value);
  const double quotient =
      static_cast<double>(static_cast<int32_t>(digits)) / kExactPowersOfTen[fractionDigits];
  value = negative ? -quotient : quotient;
  return true;
}

}  // namespace detail

inline bool ReadShortRealNumber(std::string_view text, char decimalSeparator, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  const size_t length = static_cast<size_t>(end - p);
  uint64_t digits;
  int fractionDigits;
  if (length - 1 >= 8 || !detail::WordDigits(p, length, decimalSeparator, digits, fractionDigits))
      [[unlikely]]
    return detail::ReadShortRuns(p, end, decimalSeparator, negative, value);
  return detail::SetWordValue(negative, digits, fractionDigits, value);
}

inline bool ReadWordRealNumber(uint64_t word, size_t length, char decimalSeparator, double& value) {
  if (decimalSeparator == '-' || decimalSeparator == '+') [[unlikely]]
    return false;
  uint64_t digits;
  int fractionDigits;
  return detail::WordDigitsOf(word, length, decimalSeparator, digits, fractionDigits) &&
         detail::SetWordValue(false, digits, fractionDigits, value);
}

}  // namespace orv
