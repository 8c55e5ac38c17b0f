#pragma once

#include <cstdint>
#include <optional>

namespace orv {

// An 80-bit extended real (64-bit significand with explicit integer bit,
// 15-bit exponent), computed in software so that every platform rounds
// exactly alike. Every operation rounds its exact result once to nearest,
// ties to even; results below the normal range become subnormal or zero.
//
// A finite value is significand x 2^(exponent - 63). Normal values have the
// top significand bit set and an exponent in [MinExponent, MaxExponent];
// subnormals keep the exponent MinExponent with the top bit clear.
class Extended {
 public:
  static constexpr int32_t MinExponent = -16382;
  static constexpr int32_t MaxExponent = 16383;

  constexpr Extended() = default;

  static Extended FromUnsigned(uint64_t value);
  // Exact; the value must be finite.
  static Extended FromDouble(double value);
  static constexpr Extended FromParts(bool negative, uint64_t significand, int32_t exponent) {
    Extended x;
    x.negative_ = negative;
    x.significand_ = significand;
    x.exponent_ = significand == 0 ? 0 : exponent;
    return x;
  }
  // The largest finite value, (2^64 - 1) x 2^16320.
  static constexpr Extended Largest() { return FromParts(false, ~uint64_t{0}, MaxExponent); }

  // Each gives no value when the rounded magnitude exceeds Largest().
  friend std::optional<Extended> Multiply(const Extended& a, const Extended& b);
  friend std::optional<Extended> Divide(const Extended& a, const Extended& b);  // b not zero
  friend std::optional<Extended> Add(const Extended& a, const Extended& b);

  // No value when the rounded magnitude exceeds the largest finite double.
  std::optional<double> ToDouble() const;
  // The nearest whole number, ties to even, sign kept.
  Extended RoundToWhole() const;
  // A whole value below 2^64, as an integer.
  uint64_t ToUnsigned() const;

  Extended Negated() const { return FromParts(!negative_, significand_, exponent_); }
  Extended Abs() const { return FromParts(false, significand_, exponent_); }
  bool IsZero() const { return significand_ == 0; }
  bool IsNegative() const { return negative_; }
  // b with 2^b <= |x| < 2^(b+1); the value must not be zero.
  int32_t BinaryExponent() const;

  uint64_t Significand() const { return significand_; }
  int32_t Exponent() const { return exponent_; }

  friend bool operator==(const Extended&, const Extended&) = default;

 private:
  bool negative_ = false;
  uint64_t significand_ = 0;
  int32_t exponent_ = 0;
};

std::optional<Extended> Multiply(const Extended& a, const Extended& b);
std::optional<Extended> Divide(const Extended& a, const Extended& b);
std::optional<Extended> Add(const Extended& a, const Extended& b);

// 10^k rounded to the nearest extended value, for 0 <= k <= 31 and for every
// multiple of 32 up to 4608: all the factors the number conversions use.
const Extended& PowerOfTen(int k);

}  // namespace orv
