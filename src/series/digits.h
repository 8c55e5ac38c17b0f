#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/byte_order.h"
#include "base/compiler.h"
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

// "00" to "99".
inline constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

namespace detail {

// The two digits of fraction x 100 / 2^64 at out; gives the product's rest.
inline uint64_t NextDigitPair(uint64_t fraction, char* out) {
  uint64_t pair;
  const uint64_t rest = base::MultiplyWide(fraction, 100, pair);
  std::memcpy(out, kDigitPairs + 2 * pair, 2);
  return rest;
}

// 2^64 / 10^8, rounded down.
inline constexpr uint64_t kLastEightZero = 184'467'440'737;

// 2^101 / 10^14 and 2^101 / 10^15, rounded up.
inline constexpr uint64_t kFirstDigitScales[2] = {25'353'012'004'564'589, 2'535'301'200'456'459};

}  // namespace detail

// The first fifteen digits of value < 2 x 10^15 as a number of fifteen
// places, or of sixteen from 10^15 on: the first, a point and the other
// fourteen at out[0] to out[15]; true where the value has sixteen places,
// of which the last is left out.
//
// With D = 10^14, or 10^15 for sixteen places, value = q D + r gives the
// first digit q and fourteen more, the first fourteen of r / D. value x
// kFirstDigitScales[] lies above value / D x 2^101 by less than value, so
// its bits from 37 on hold q and, once a unit is added, F = r / D x 2^64 +
// e with 0 < e < value / 2^37 + 1 < 14,553. Each product F x 100 gives the
// next two digits in its high word and keeps F's form in its low one, e
// growing a hundredfold: as r x 100^j / D lies at least 100^j / D below the
// next whole number for j up to 7, and e < 2^64 / D, no sum reaches it, and
// every pair is exact. Seven products in a row, where two halves of eight
// digits each cost a division and twice as many steps.
inline bool WriteFifteenDigitsWithPoint(char* out, uint64_t value) {
  const bool sixteen = value >= 1'000'000'000'000'000ULL;
  uint64_t high;
  const uint64_t low = base::MultiplyWide(value, detail::kFirstDigitScales[sixteen ? 1 : 0], high);
  uint64_t fraction = ((high << 27) | (low >> 37)) + 1;
  out[0] = static_cast<char>('0' + (high >> 37));
  out[1] = '.';
  // Written out, not looped: no counter, and the stores at fixed places.
  fraction = detail::NextDigitPair(fraction, out + 2);
  fraction = detail::NextDigitPair(fraction, out + 4);
  fraction = detail::NextDigitPair(fraction, out + 6);
  // Mostly a value has few digits, and the last eight are zeros. F lies at
  // or above the fraction left, so where it is below 2^64 / 10^8 the eight
  // digits are zeros; and where they are, of fifteen places, F is e x 10^6
  // < 1.5 x 10^10, below it.
  if (fraction < detail::kLastEightZero) {
    std::memcpy(out + 8, "00000000", 8);
    return sixteen;
  }
  fraction = detail::NextDigitPair(fraction, out + 8);
  fraction = detail::NextDigitPair(fraction, out + 10);
  fraction = detail::NextDigitPair(fraction, out + 12);
  detail::NextDigitPair(fraction, out + 14);
  return sixteen;
}

}  // namespace orv
