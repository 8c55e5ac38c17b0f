#pragma once

// The text of the common values, those from 16 to below 2^53, in a few
// products; the others, and the few common ones whose digits it cannot
// tell for sure, are left to the steps of extended arithmetic. Inline, so
// that a series line is written without a call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/byte_order.h"
#include "base/compiler.h"
#include "series/digits.h"

namespace orv::detail {

// 19728 / 65536 lies just below log10(2); the shift floors.
constexpr int DecimalScale(int32_t binaryExponent) { return (binaryExponent * 19728) >> 16; }

// The binary exponents of the values the short path takes.
inline constexpr int32_t kShortLowest = 4, kShortHighest = 52;

struct ShortScale {
  // 2^(b + 60) / 10^k rounded up, for b the binary exponent and k its
  // decimal scale: the high word of the significand, its top bit at 2^63,
  // times it is y = |value| / 10^k in units of 2^-59, less than a unit too
  // high.
  uint64_t quotient;
  // "E+00", the exponent's two digits and the line end, for the exponent
  // k and for k + 1.
  char ends[2][8];
  uint64_t unused = 0;  // to 32 bytes, so that a place is found by a shift
};

inline constexpr auto kShortScales = [] {
  std::array<ShortScale, kShortHighest - kShortLowest + 1> scales{};
  for (int32_t b = kShortLowest; b <= kShortHighest; ++b) {
    ShortScale& scale = scales[static_cast<size_t>(b - kShortLowest)];
    const int k = DecimalScale(b);
    uint64_t divisor = 1;
    for (int i = 0; i < k; ++i) divisor *= 10;
    // Long division of 2^(b + 60), a bit at a time.
    uint64_t quotient = 0, rest = 1;
    for (int i = 0; i < b + 60; ++i) {
      rest *= 2;
      quotient = quotient << 1 | (rest >= divisor ? 1 : 0);
      if (rest >= divisor) rest -= divisor;
    }
    // As 2^b / 10^k lies from 1 to 10, y lies from 1 to 20; the least y of
    // each exponent lies well above 1, so no test is needed at that end.
    if (quotient >= uint64_t{10} << 60) throw "a quotient scale of 10 x 2^60 or more";
    if (quotient < (uint64_t{1} << 60) + (uint64_t{1} << 16)) throw "a quotient scale too near 1";
    scale.quotient = quotient + (rest != 0 ? 1 : 0);
    for (int sixteen = 0; sixteen < 2; ++sixteen) {
      const int exponent = k + sixteen;
      char* const end = scale.ends[sixteen];
      end[0] = 'E', end[1] = '+', end[2] = '0', end[3] = '0';
      end[4] = static_cast<char>('0' + exponent / 10), end[5] = static_cast<char>('0' + exponent % 10);
      end[6] = '\r', end[7] = '\n';
    }
  }
  return scales;
}();

// In units of 2^-59: 0.5 x 10^-14, half a unit of the last digit kept
// (less by 0.31), and ten times that (less by 0.04); y = 10, and the
// values of y at 16 less and more 5.7 x 10^-14.
inline constexpr uint64_t kHalfLastDigit = 2882, kHalfLastDigitTen = 28'823;
inline constexpr uint64_t kQuotientTen = (uint64_t{10} << 59) - kHalfLastDigit;
inline constexpr uint64_t kQuotientBelowSixteen = (uint64_t{1} << 63) - (uint64_t{1} << 15);
inline constexpr uint64_t kQuotientAboveSixteen = (uint64_t{1} << 63) + (uint64_t{1} << 15);

// How near, as a fraction of 2^64, the digits shown may come to where they
// change, after the last. The fractions left after the first six digits
// past the point from kFewLowest to 2^37 more give eight zeros and stay
// that far off: the fraction after them, times 10^8, lies from the margin
// to 0.75, which a value with seven digits or fewer, at 0.5 or, with a
// sixteenth place, at 0.05, does. A power of two, so that no 64-bit
// constant is kept for the test.
inline constexpr uint64_t kChangeMargin = uint64_t{1} << 55;
inline constexpr uint64_t kFewLowest = (kChangeMargin + 99'999'999) / 100'000'000;
inline constexpr int kFewSpan = 37;
static_assert(kFewLowest + (uint64_t{1} << kFewSpan) <= (0 - kChangeMargin) / 100'000'000);

// The text of the value of the given bits at out: with lineEnd, "\r\n"
// after it, and out[0] holding a blank already. With k the value's decimal
// scale, y = |value| / 10^k lies from 1 to below 20; the extended steps
// show, with the exponent k, the fifteen places of y + 0.5 x 10^-14, cut
// after fourteen decimals; from y = 10 on, with the exponent k + 1, those
// of a tenth of it; and from 16 on those of y / 10 + 0.5 x 10^-14. The
// fraction left after the last digit tells how near they are to changing.
//
// Y, the number whose places are shown, in units of 2^-59, comes from the
// product less than 1.31 units from it (the product errs by less than a
// unit, the half by 0.31, a tenth and its rounding down by less than 1.14):
// at most 2.3 x 10^-4 of the last digit. The digits are those of Y, each
// pair exact. Where the fraction after them lies at least 2^-9 from a
// change, so does the number's, by more than 1.7 x 10^-3 of the last
// digit; the extended steps' nineteen digits, 10^3 times the last (10^4
// times it from y = 10 to 16), lie within 0.68 of |value| x 10^(17 - k)
// (QuickDigits), or from 16 on, after two divisions and a product each
// rounded to 64 bits and a rounding to a whole number, within 0.6 of
// |value| x 10^(16 - k): so they keep and show these digits. Where the
// fraction comes nearer, or y lies too near 16 to tell which of these
// steps it takes, gives false, with some of the text written.
template <bool lineEnd>
inline bool FormatShort(uint64_t bits, char* out) {
  // The biased exponent's place in the table, unsigned: one test for both
  // ends.
  const uint64_t place = ((bits >> 52) & 0x7FF) - (1023 + kShortLowest);
  if (place > kShortHighest - kShortLowest) return false;
  const ShortScale& scale = kShortScales[static_cast<size_t>(place)];
  // Each part written as soon as it is known, so that little is kept in
  // registers till the end.
  if constexpr (lineEnd) {
    if ((bits >> 63) != 0) out[0] = '-';
  } else {
    out[0] = (bits >> 63) != 0 ? '-' : ' ';
  }
  uint64_t quotient;
  base::MultiplyWide(bits << 11 | uint64_t{1} << 63, scale.quotient, quotient);
  if (quotient < kQuotientTen) [[likely]] {
    quotient += kHalfLastDigit;
    std::memcpy(out + 17, scale.ends[0], lineEnd ? 8 : 6);
  } else {
    if (quotient - kQuotientBelowSixteen <= kQuotientAboveSixteen - kQuotientBelowSixteen) return false;
    quotient = (quotient + (quotient < kQuotientBelowSixteen ? kHalfLastDigit : kHalfLastDigitTen)) / 10;
    std::memcpy(out + 17, scale.ends[1], lineEnd ? 8 : 6);
  }
  // The first digit and the point in one move; the pairs cover the six
  // bytes after them.
  base::StoreLittle(out + 1, '0' + (quotient >> 59) + ('.' << 8));
  // Written out, not looped: no counter, and the stores at fixed places.
  uint64_t fraction = quotient << 5;
  fraction = NextDigitPair(fraction, out + 3);
  fraction = NextDigitPair(fraction, out + 5);
  fraction = NextDigitPair(fraction, out + 7);
  // Mostly a value has few digits: the next eight are zeros, and the
  // fraction after them is this one times 10^8.
  if ((fraction - kFewLowest) >> kFewSpan == 0) [[likely]] {
    std::memcpy(out + 9, "00000000", 8);
  } else {
    fraction = NextDigitPair(fraction, out + 9);
    fraction = NextDigitPair(fraction, out + 11);
    fraction = NextDigitPair(fraction, out + 13);
    fraction = NextDigitPair(fraction, out + 15);
    if (fraction - kChangeMargin > 0 - 2 * kChangeMargin) return false;
  }
  return true;
}

}  // namespace orv::detail
