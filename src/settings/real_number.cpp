#include "settings/real_number.h"

#include <cstdint>

namespace orv {
namespace {

constexpr int kMaxExponent = 4999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// M x 10^n (or M / 10^-n) in the three roundings the format prescribes:
// 10^(n mod 32), then 10^(32 x ((n div 32) mod 16)), then 10^(512 x (n div 512)).
std::optional<Extended> ApplyPowerOfTen(Extended m, int64_t n) {
  const bool divide = n < 0;
  const int64_t magnitude = divide ? -n : n;
  if (divide && magnitude >= 5120) return Extended::FromParts(false, 0, 0);
  const int factors[3] = {static_cast<int>(magnitude % 32), static_cast<int>(32 * ((magnitude / 32) % 16)),
                          static_cast<int>(512 * (magnitude / 512))};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && factors[i] == 0) continue;
    const std::optional<Extended> next = divide ? Divide(m, PowerOfTen(factors[i])) : Multiply(m, PowerOfTen(factors[i]));
    if (!next) return std::nullopt;
    m = *next;
  }
  return m;
}

// M, the digits taken so far. While M x 10 + d stays below 2^64, the
// extended steps M := M x 10, M := M + d are exact, so a 64-bit integer
// gives the very same value; from the first digit that would leave that
// range on, every step is rounded in extended arithmetic.
class Mantissa {
 public:
  explicit Mantissa(bool exactWhole) : whole_(exactWhole) {}

  // False when M leaves the extended range.
  bool Take(char c) {
    const auto d = static_cast<uint64_t>(c - '0');
    if (whole_) {
      constexpr uint64_t kLast = UINT64_MAX / 10;  // 1844674407370955161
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
  Extended Value() const { return whole_ ? Extended::FromUnsigned(n_) : m_; }

 private:
  bool whole_;
  uint64_t n_ = 0;
  Extended m_;
};

std::optional<Extended> Parse(std::string_view text, char decimalSeparator, bool exactWhole) {
  size_t i = 0;
  const size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  Mantissa m(exactWhole);
  bool mantissaSeen = false;
  int64_t fractionDigits = 0;
  for (; i < end && IsDigit(text[i]); ++i) {
    mantissaSeen = true;
    if (!m.Take(text[i])) return std::nullopt;
  }
  if (i < end && text[i] == decimalSeparator) {
    mantissaSeen = true;
    for (++i; i < end && IsDigit(text[i]); ++i) {
      if (!m.Take(text[i])) return std::nullopt;
      ++fractionDigits;
    }
  }
  if (!mantissaSeen) return std::nullopt;

  int64_t exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < end && IsDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > kMaxExponent) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (i < end && text[i] == ' ') ++i;
  if (i != end) return std::nullopt;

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
