#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"

namespace orv {

// Decimal digits written a word at a time: the digits of a number below
// 10^8 are formed in one 64-bit word, the first digit in its lowest byte.

// The eight digits of value < 10^8, leading zeros included, as byte values
// 0 to 9: the value splits into two halves of four digits, each half into
// two pairs, each pair into two digits, every split done on all parts at
// once by a multiplication that stands for the division (x * 10486 >> 20 is
// x / 100 below 10^4, x * 103 >> 10 is x / 10 below 100) and that cannot
// reach the next part.
inline uint64_t EightDigitValues(uint32_t value) {
  const uint64_t fours = value / 10000 | uint64_t{value % 10000} << 32;
  const uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007Fu;
  const uint64_t pairs = hundreds | (fours - hundreds * 100) << 16;
  const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
  return tens | (pairs - tens * 10) << 8;
}

inline constexpr uint64_t kZeroDigits = 0x3030303030303030u;

// Exactly eight digits of value < 10^8.
inline void WriteEightDigits(char* out, uint32_t value) { base::StoreLittle(out, EightDigitValues(value) + kZeroDigits); }

// The digits of value without leading zeros; gives their count. Writes
// eight bytes at least, the ones after the digits being of no use: out must
// have room for eight more than the count.
inline size_t WriteWholeNumber(char* out, uint32_t value) {
  size_t count = 0;
  if (value >= 100'000'000) {
    const uint32_t high = value / 100'000'000;  // at most 42
    if (high >= 10) out[count++] = static_cast<char>('0' + high / 10);
    out[count++] = static_cast<char>('0' + high % 10);
    WriteEightDigits(out + count, value % 100'000'000);
    return count + 8;
  }
  const uint64_t digits = EightDigitValues(value);
  // The leading zeros are the lowest bytes that are 0; 0 itself keeps one.
  const int leading = value == 0 ? 7 : std::countr_zero(digits) / 8;
  base::StoreLittle(out, (digits >> (8 * leading)) + kZeroDigits);
  return static_cast<size_t>(8 - leading);
}

}  // namespace orv
