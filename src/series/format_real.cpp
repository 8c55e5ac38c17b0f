#include "series/format_real.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/compiler.h"
#include "extended/extended.h"
#include "series/digits.h"
#include "series/short_real.h"

namespace orv {
namespace {

using detail::DecimalScale;

// a x 10^n as one or two roundings: by 10^(|n| mod 32), then by
// 10^(32 x (|n| div 32)); dividing for negative n.
Extended ScaleByPowerOfTen(Extended a, int n) {
  // No step can leave the extended range for a value from a double.
  if (n < 0) {
    const int m = -n;
    if (m % 32 != 0) a = *DivideByPowerOfTen(a, m % 32);
    if (m >= 32) a = *DivideByPowerOfTen(a, 32 * (m / 32));
  } else {
    if (n % 32 != 0) a = *Multiply(a, PowerOfTen(n % 32));
    if (n >= 32) a = *Multiply(a, PowerOfTen(32 * (n / 32)));
  }
  return a;
}

// Exactly four digits of value < 10000, two at a time.
void WriteFourDigits(char* out, uint32_t value) {
  if (value < 100) [[likely]] {
    std::memcpy(out, "00", 2);
    std::memcpy(out + 2, kDigitPairs + 2 * value, 2);
    return;
  }
  std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// Mostly a value from 10 to below 10^32 needs one division, by 10^k, to
// come below 16: then its nineteen digits are NearestWhole(a / 10^k x
// 10^17) with both steps rounded as Divide and Multiply round them, here
// without the zeros, signs and ranges that cannot occur. a is normal and
// not below 2^k; gives false, and nothing, when the quotient needs a
// further step.
bool QuickDigits(const Extended& a, int k, uint64_t& digits) {
  int32_t drop;
  const uint64_t q = DivideSignificandByPowerOfTen(a.Significand(), k, drop);
  const int32_t top = a.Exponent() - drop;
  // Below 16, the quotient's binary exponent is 0 to 3.
  if (top < 0 || top > 3) return false;
  const Extended& seventeen = kPowersOfTen.small[17];
  uint64_t hi;
  uint64_t lo = base::MultiplyWide(q, seventeen.Significand(), hi);
  int32_t productTop = top + seventeen.Exponent() + 1;
  if (hi >> 63 == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --productTop;
  }
  constexpr uint64_t half = uint64_t{1} << 63;
  if ((lo > half || (lo == half && (hi & 1) != 0)) && ++hi == 0) {
    hi = half;
    ++productTop;
  }
  // The product lies from 10^17 to below 1.6 x 10^18: 56 to 60 bits.
  digits = RoundShiftedToEven(hi, 63 - productTop);
  return true;
}

// The digits d0..d15 of a finite value, rounded at d16, and its decimal
// exponent, by the steps of extended arithmetic.
void ExactKept(double value, uint64_t& kept, int& exponent) {
  Extended a = Extended::FromDouble(value).Abs();
  exponent = 0;
  int k = a.IsZero() ? 0 : DecimalScale(a.BinaryExponent());
  uint64_t n;
  if (k > 0 && k < 32 && QuickDigits(a, k, n)) [[likely]] {
    exponent = k;
  } else {
    // By 10^-k until k is 0.
    for (; k != 0; k = DecimalScale(a.BinaryExponent())) {
      a = ScaleByPowerOfTen(a, -k);
      exponent += k;
    }
    // Below 2^63, so the whole number is the value's own.
    n = Multiply(a, PowerOfTen(17))->RoundToWhole().ToUnsigned();
  }
  // Nineteen digits d0..d18 with d0 0 or 1; keep d0..d15, rounded at d16.
  kept = n / 1000;
  if (n % 1000 >= 500) ++kept;
}

// The text of a value that is not finite, at the right.
void WriteNonFinite(double value, char* out) {
  const char* text = std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf";
  const size_t length = std::strlen(text);
  std::memset(out, ' ', kSeriesRealWidth - length);
  std::memcpy(out + kSeriesRealWidth - length, text, length);
}

// The whole text of a value the short path does not take, by the steps of
// extended arithmetic; out of line, as it is seldom needed.
ORV_NOINLINE void FormatByTheExtendedSteps(double value, char* out) {
  if (!std::isfinite(value)) {
    WriteNonFinite(value, out);
    return;
  }
  uint64_t kept;
  int exponent;
  ExactKept(value, kept, exponent);
  out[0] = std::signbit(value) ? '-' : ' ';
  if (WriteFifteenDigitsWithPoint(out + 1, kept)) ++exponent;
  out[17] = 'E';
  out[18] = exponent < 0 ? '-' : '+';
  WriteFourDigits(out + 19, static_cast<uint32_t>(exponent < 0 ? -exponent : exponent));
}

}  // namespace

void FormatSeriesReal(double value, char (&out)[kSeriesRealWidth]) { FormatSeriesRealAt(value, out); }

void FormatSeriesRealAt(double value, char* out) {
  if (!detail::FormatShort<false>(std::bit_cast<uint64_t>(value), out)) [[unlikely]]
    FormatByTheExtendedSteps(value, out);
}

namespace detail {

void FormatSeriesRealExact(double value, char* out) { FormatByTheExtendedSteps(value, out); }

bool FormatSeriesRealShort(double value, char* out) {
  return FormatShort<false>(std::bit_cast<uint64_t>(value), out);
}

}  // namespace detail

std::string FormatSeriesReal(double value) {
  char text[kSeriesRealWidth];
  FormatSeriesReal(value, text);
  return std::string(text, kSeriesRealWidth);
}

}  // namespace orv
