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

}  // namespace

std::optional<Extended> ParseRealNumber(std::string_view text, char decimalSeparator) {
  size_t i = 0;
  const size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  Extended m;
  bool mantissaSeen = false;
  int64_t fractionDigits = 0;
  const Extended ten = Extended::FromUnsigned(10);
  auto takeDigit = [&](char c) {
    std::optional<Extended> next = Multiply(m, ten);
    if (next) next = Add(*next, Extended::FromUnsigned(static_cast<uint64_t>(c - '0')));
    if (next) m = *next;
    return next.has_value();
  };
  for (; i < end && IsDigit(text[i]); ++i) {
    mantissaSeen = true;
    if (!takeDigit(text[i])) return std::nullopt;
  }
  if (i < end && text[i] == decimalSeparator) {
    mantissaSeen = true;
    for (++i; i < end && IsDigit(text[i]); ++i) {
      if (!takeDigit(text[i])) return std::nullopt;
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

  const std::optional<Extended> value = ApplyPowerOfTen(m, exponent - fractionDigits);
  if (!value) return std::nullopt;
  return negative ? value->Negated() : *value;
}

}  // namespace orv
