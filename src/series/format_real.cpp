#include "series/format_real.h"

#include <cmath>
#include <cstring>

#include "extended/extended.h"

namespace orv {
namespace {

// a x 10^n as one or two roundings: by 10^(|n| mod 32), then by
// 10^(32 x (|n| div 32)); dividing for negative n.
Extended ScaleByPowerOfTen(Extended a, int n) {
  const int m = n < 0 ? -n : n;
  const auto step = n < 0 ? Divide : Multiply;
  if (m % 32 != 0) a = *step(a, PowerOfTen(m % 32));
  if (m >= 32) a = *step(a, PowerOfTen(32 * (m / 32)));
  return a;
}

void WriteDigits(char* out, uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

void FormatSeriesReal(double value, char (&out)[kSeriesRealWidth]) {
  if (!std::isfinite(value)) {
    const char* text = std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf";
    const size_t length = std::strlen(text);
    std::memset(out, ' ', kSeriesRealWidth - length);
    std::memcpy(out + kSeriesRealWidth - length, text, length);
    return;
  }
  const Extended x = Extended::FromDouble(value);
  Extended a = x.Abs();
  int exponent = 0;
  if (!a.IsZero()) {
    for (;;) {
      // 19728 / 65536 lies just below log10(2); the shift floors.
      const int k = (a.BinaryExponent() * 19728) >> 16;
      if (k == 0) break;
      a = ScaleByPowerOfTen(a, -k);
      exponent += k;
    }
  }
  // Nineteen digits d0..d18 with d0 0 or 1; keep d0..d15, rounded at d16.
  const uint64_t n = Multiply(a, PowerOfTen(17))->RoundToWhole().ToUnsigned();
  uint64_t kept = n / 1000;
  if ((n / 100) % 10 >= 5) ++kept;
  uint64_t shown = kept;
  if (kept >= 1'000'000'000'000'000ULL) {
    shown = kept / 10;  // d0 is 1: d0..d14, cut without a second rounding
    ++exponent;
  }
  char digits[15];
  WriteDigits(digits, shown, 15);
  out[0] = x.IsNegative() ? '-' : ' ';
  out[1] = digits[0];
  out[2] = '.';
  std::memcpy(out + 3, digits + 1, 14);
  out[17] = 'E';
  out[18] = exponent < 0 ? '-' : '+';
  WriteDigits(out + 19, static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), 4);
}

std::string FormatSeriesReal(double value) {
  char text[kSeriesRealWidth];
  FormatSeriesReal(value, text);
  return std::string(text, kSeriesRealWidth);
}

}  // namespace orv
