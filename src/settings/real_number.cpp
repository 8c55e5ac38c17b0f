#include "settings/real_number.h"

#include <cstdint>

namespace orv {
namespace {

constexpr int kMaxExponent = 4999;

// M x 10^n (or M / 10^-n) in the three roundings the format prescribes:
// 10^(n mod 32), then 10^(32 x ((n div 32) mod 16)), then 10^(512 x (n div 512)).
std::optional<Extended> ApplyPowerOfTen(Extended m, int64_t n) {
  const bool divide = n < 0;
  const int64_t magnitude = divide ? -n : n;
  // Mostly one factor, or none: a product by 10^0 is M itself.
  if (magnitude < 32) {
    if (magnitude == 0) return m;
    const int k = static_cast<int>(magnitude);
    return divide ? DivideByPowerOfTen(m, k) : Multiply(m, PowerOfTen(k));
  }
  if (divide && magnitude >= 5120) return Extended::FromParts(false, 0, 0);
  const int factors[3] = {static_cast<int>(magnitude % 32), static_cast<int>(32 * ((magnitude / 32) % 16)),
                          static_cast<int>(512 * (magnitude / 512))};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && factors[i] == 0) continue;
    const std::optional<Extended> next = divide ? DivideByPowerOfTen(m, factors[i]) : Multiply(m, PowerOfTen(factors[i]));
    if (!next) return std::nullopt;
    m = *next;
  }
  return m;
}

unsigned DigitValue(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; }

// M, the digits taken so far. While M x 10 + d stays below 2^64, the
// extended steps M := M x 10, M := M + d are exact, so a 64-bit integer
// gives the very same value; from the first digit that would leave that
// range on, every step is rounded in extended arithmetic.
class Mantissa {
 public:
  explicit Mantissa(bool exactWhole) : whole_(exactWhole) {}

  // Takes the digits from p on; gives where they end, or nothing when M
  // leaves the extended range.
  const char* TakeDigits(const char* p, const char* end) {
    if (whole_) {
      // Below kLast any digit keeps M below 2^64.
      for (; p < end && n_ < kLast; ++p) {
        const unsigned d = DigitValue(*p);
        if (d > 9) return p;
        n_ = n_ * 10 + d;
      }
    }
    for (; p < end; ++p) {
      const unsigned d = DigitValue(*p);
      if (d > 9) return p;
      if (!Take(d)) return nullptr;
    }
    return p;
  }
  Extended Value() const { return whole_ ? Extended::FromUnsigned(n_) : m_; }

 private:
  static constexpr uint64_t kLast = UINT64_MAX / 10;  // 1844674407370955161

  bool Take(uint64_t d) {
    if (whole_) {
      if (n_ < kLast || (n_ == kLast && d <= UINT64_MAX % 10)) {
        n_ = n_ * 10 + d;
        return true;
      }
      whole_ = false;
      m_ = Extended::FromUnsigned(n_);
    }
    std::optional<Extended> next = Multiply(m_, Extended::FromUnsigned(10));
    if (next) next = Add(*next, Extended::FromUnsigned(d));
    if (next) m_ = *next;
    return next.has_value();
  }

  bool whole_;
  uint64_t n_ = 0;
  Extended m_;
};

std::optional<Extended> Parse(std::string_view text, char decimalSeparator, bool exactWhole) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && *p == ' ') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  Mantissa m(exactWhole);
  const char* const integer = p;
  p = m.TakeDigits(p, end);
  if (p == nullptr) return std::nullopt;
  bool mantissaSeen = p != integer;
  int64_t fractionDigits = 0;
  if (p < end && *p == decimalSeparator) {
    mantissaSeen = true;
    const char* const fraction = ++p;
    p = m.TakeDigits(p, end);
    if (p == nullptr) return std::nullopt;
    fractionDigits = p - fraction;
  }
  if (!mantissaSeen) return std::nullopt;

  int64_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p < end && DigitValue(*p) <= 9; ++p) {
      exponent = exponent * 10 + DigitValue(*p);
      if (exponent > kMaxExponent) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end) return std::nullopt;

  const std::optional<Extended> value = ApplyPowerOfTen(m.Value(), exponent - fractionDigits);
  if (!value) return std::nullopt;
  return negative ? value->Negated() : *value;
}

}  // namespace

std::optional<Extended> ParseRealNumber(std::string_view text, char decimalSeparator) {
  return Parse(text, decimalSeparator, true);
}

namespace detail {

std::optional<Extended> ParseRealNumberSlow(std::string_view text, char decimalSeparator) {
  return Parse(text, decimalSeparator, false);
}

}  // namespace detail
}  // namespace orv
