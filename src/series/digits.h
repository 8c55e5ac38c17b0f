#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"
#include "base/word_bytes.h"

namespace orv {

// Decimal digits written a word at a time: the digits of a number below
// 10^8 are formed in one 64-bit word, the first digit in its lowest byte.

inline constexpr uint64_t kZeroDigits = base::EveryByte('0');

// Exactly eight digits of value < 10^8.
inline void WriteEightDigits(char* out, uint32_t value) {
  base::StoreLittle(out, base::EightDigitValues(value) + kZeroDigits);
}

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
  const uint64_t digits = base::EightDigitValues(value);
  // The leading zeros are the lowest bytes that are 0; 0 itself keeps one.
  const size_t leading = value == 0 ? 7 : base::FirstFlagged(base::BytesAbove(digits, 0));
  base::StoreLittle(out, (digits >> (8 * leading)) + kZeroDigits);
  return static_cast<size_t>(8 - leading);
}

}  // namespace orv
