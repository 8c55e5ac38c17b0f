#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "base/compiler.h"

namespace orv {

// The whole number nearest to value x 2^-shift, ties to even, for shift
// from 1 to 64: the one rounding to a whole number that every conversion
// to whole digits shares.
constexpr uint64_t RoundShiftedToEven(uint64_t value, int shift) {
  const uint64_t whole = shift == 64 ? 0 : value >> shift;
  const uint64_t rest = shift == 64 ? value : value & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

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

  static Extended FromUnsigned(uint64_t value) {
    if (value == 0) return Extended{};
    const int lz = std::countl_zero(value);
    return FromParts(false, value << lz, 63 - lz);
  }
  // Exact; the value must be finite.
  static Extended FromDouble(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int32_t>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0) {
      if (fraction == 0) return FromParts(negative, 0, 0);
      const int lz = std::countl_zero(fraction);
      return FromParts(negative, fraction << lz, 63 - lz - 1074);
    }
    return FromParts(negative, ((uint64_t{1} << 52) | fraction) << 11, biased - 1023);
  }
  static constexpr Extended FromParts(bool negative, uint64_t significand, int32_t exponent) {
    Extended x;
    x.significand_ = significand;
    x.exponent_ = significand == 0 ? 0 : exponent;
    x.negative_ = negative;
    return x;
  }
  // The largest finite value, (2^64 - 1) x 2^16320.
  static constexpr Extended Largest() { return FromParts(false, ~uint64_t{0}, MaxExponent); }

  // No value when the rounded magnitude exceeds the largest finite double.
  std::optional<double> ToDouble() const;
  // The nearest whole number, ties to even, sign kept.
  Extended RoundToWhole() const {
    if (IsZero() || exponent_ >= 63) return *this;
    if (exponent_ < -1) return FromParts(negative_, 0, 0);
    // 1 to 64 bits below the point.
    Extended whole = FromUnsigned(RoundShiftedToEven(significand_, 63 - exponent_));
    whole.negative_ = negative_;
    return whole;
  }
  // A whole value below 2^64, as an integer.
  uint64_t ToUnsigned() const {
    if (IsZero() || exponent_ < 0) return 0;
    return significand_ >> (63 - exponent_);
  }

  Extended Negated() const { return FromParts(!negative_, significand_, exponent_); }
  Extended Abs() const { return FromParts(false, significand_, exponent_); }
  bool IsZero() const { return significand_ == 0; }
  bool IsNegative() const { return negative_; }
  // b with 2^b <= |x| < 2^(b+1); the value must not be zero.
  int32_t BinaryExponent() const { return exponent_ - std::countl_zero(significand_); }

  uint64_t Significand() const { return significand_; }
  int32_t Exponent() const { return exponent_; }

  friend bool operator==(const Extended&, const Extended&) = default;

 private:
  uint64_t significand_ = 0;
  int32_t exponent_ = 0;
  bool negative_ = false;
};

// Each gives no value when the rounded magnitude exceeds Largest().
std::optional<Extended> Multiply(const Extended& a, const Extended& b);
std::optional<Extended> Divide(const Extended& a, const Extended& b);  // b not zero
std::optional<Extended> Add(const Extended& a, const Extended& b);

namespace detail {

// The bits of the subnormal double nearest to sig x 2^(top - 63).
uint64_t NarrowSubnormal(uint64_t sig, int32_t top);

// Rounds (hi x 2^64 + lo) x 2^e, not zero, in every range, subnormal included.
std::optional<Extended> RoundWide(bool negative, int32_t e, uint64_t hi, uint64_t lo);

// A normal result: its significand, and whether the bits below round it up.
inline std::optional<Extended> RoundNormal(bool negative, int32_t top, uint64_t sig, bool up) {
  if (up && ++sig == 0) {
    sig = uint64_t{1} << 63;
    ++top;
  }
  if (top > Extended::MaxExponent) return std::nullopt;
  return Extended::FromParts(negative, sig, top);
}

}  // namespace detail

inline std::optional<double> Extended::ToDouble() const {
  uint64_t bits = negative_ ? uint64_t{1} << 63 : 0;
  if (!IsZero()) {
    const int lz = std::countl_zero(significand_);
    const uint64_t sig = significand_ << lz;
    int32_t top = exponent_ - lz;
    if (top < -1022) {
      bits |= detail::NarrowSubnormal(sig, top);
    } else {
      // 53 of the 64 bits stay.
      uint64_t q = sig >> 11;
      const uint64_t rest = sig & 0x7FF;
      if ((rest > 0x400 || (rest == 0x400 && (q & 1) != 0)) && ++q >> 53 != 0) {
        q >>= 1;
        ++top;
      }
      if (top > 1023) return std::nullopt;
      bits |= (static_cast<uint64_t>(top + 1023) << 52) | (q & ((uint64_t{1} << 52) - 1));
    }
  }
  return std::bit_cast<double>(bits);
}

// Multiplication and division are on the hot paths of both number
// conversions, so their common case is inline; rare ranges go out of line.
inline std::optional<Extended> Multiply(const Extended& a, const Extended& b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsZero() || b.IsZero()) return Extended::FromParts(negative, 0, 0);
  uint64_t high;
  const uint64_t low = base::MultiplyWide(a.Significand(), b.Significand(), high);
  uint64_t hi = high, lo = low;
  int32_t top = a.Exponent() + b.Exponent() + 1;
  if (hi >> 63 == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --top;
  }
  if (hi >> 63 == 0 || top < Extended::MinExponent)
    return detail::RoundWide(negative, a.Exponent() + b.Exponent() - 126, high, low);
  constexpr uint64_t half = uint64_t{1} << 63;
  return detail::RoundNormal(negative, top, hi, lo > half || (lo == half && (hi & 1) != 0));
}

namespace detail {

// (high x 2^64 + low) / d for d with its top bit set and high < d, by the
// reciprocal v = floor((2^128 - 1) / d) - 2^64: two multiplications and at
// most two corrections give exactly the quotient and remainder of the
// division (Moeller and Granlund, "Improved division by invariant
// integers", 2011, algorithm 4), in a fraction of the time a division takes.
inline uint64_t DivideByReciprocal(uint64_t high, uint64_t low, uint64_t d, uint64_t v, uint64_t& remainder) {
  uint64_t productHigh;
  const uint64_t productLow = base::MultiplyWide(high, v, productHigh);
  const uint64_t lowSum = productLow + low;
  uint64_t q = productHigh + high + 1 + (lowSum < productLow ? 1 : 0);
  uint64_t r = low - q * d;
  if (r > lowSum) {
    --q;
    r += d;
  }
  if (r >= d) [[unlikely]] {
    ++q;
    r -= d;
  }
  remainder = r;
  return q;
}

constexpr uint64_t ReciprocalOf(uint64_t d) {
  uint64_t remainder = 0;
  return base::DivideWidePortable(~d, ~uint64_t{0}, d, remainder);
}

// a / b, the significands divided by quotient(high, low, divisor, remainder).
template <class Quotient>
inline std::optional<Extended> DivideBy(const Extended& a, const Extended& b, Quotient quotient) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsZero()) return Extended::FromParts(negative, 0, 0);
  const int za = std::countl_zero(a.Significand()), zb = std::countl_zero(b.Significand());
  const uint64_t sa = a.Significand() << za, sb = b.Significand() << zb;
  // Scale the dividend so that the quotient has exactly 64 bits.
  const bool smaller = sa < sb;
  uint64_t r;
  const uint64_t q = smaller ? quotient(sa, 0, sb, r) : quotient(sa >> 1, sa << 63, sb, r);
  const int32_t top = (a.Exponent() - za) - (b.Exponent() - zb) - (smaller ? 1 : 0);
  // Only the side of one half on which the remainder lies matters.
  const uint64_t other = sb - r;
  if (top >= Extended::MinExponent) [[likely]]
    return RoundNormal(negative, top, q, r > other || (r == other && (q & 1) != 0));
  const uint64_t tail = r == 0       ? 0
                        : r > other  ? 0xC000000000000000ULL
                        : r == other ? 0x8000000000000000ULL
                                     : 1;
  return RoundWide(negative, top - 127, q, tail);
}

}  // namespace detail

inline std::optional<Extended> Divide(const Extended& a, const Extended& b) {
  return detail::DivideBy(a, b, [](uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
    return base::DivideWide(high, low, divisor, remainder);
  });
}

// 10^k rounded to the nearest extended value, for 0 <= k <= 31 and for every
// multiple of 32 up to 4608: all the factors the number conversions use.
struct PowerOfTenTable {
  Extended small[32];
  Extended multiples[145];  // 10^(32 j)
  // The reciprocals of their significands, for DivideByReciprocal.
  uint64_t smallReciprocals[32];
  uint64_t multipleReciprocals[145];
};
extern const PowerOfTenTable kPowersOfTen;

[[noreturn]] void NoSuchPowerOfTen();

inline const Extended& PowerOfTen(int k) {
  if (k >= 0 && k < 32) return kPowersOfTen.small[k];
  if (k > 0 && k % 32 == 0 && k / 32 <= 144) return kPowersOfTen.multiples[k / 32];
  NoSuchPowerOfTen();
}

// The same as Divide(a, PowerOfTen(k)), by the power's reciprocal.
inline std::optional<Extended> DivideByPowerOfTen(const Extended& a, int k) {
  const uint64_t v = k < 32 ? kPowersOfTen.smallReciprocals[k] : kPowersOfTen.multipleReciprocals[k / 32];
  return detail::DivideBy(a, PowerOfTen(k),
                          [v](uint64_t high, uint64_t low, uint64_t divisor, uint64_t& remainder) {
                            return detail::DivideByReciprocal(high, low, divisor, v, remainder);
                          });
}

// The significand a, its top bit set, divided by that of 10^k for 0 < k <
// 32 and rounded to 64 bits as DivideByPowerOfTen rounds: the quotient's
// significand, and by how much its exponent lies below a's. For the
// number conversions' common cases, which need no zeros, signs or ranges.
inline uint64_t DivideSignificandByPowerOfTen(uint64_t a, int k, int32_t& drop) {
  const Extended& power = kPowersOfTen.small[k];
  const uint64_t b = power.Significand(), v = kPowersOfTen.smallReciprocals[k];
  const bool smaller = a < b;
  uint64_t r;
  uint64_t q = smaller ? detail::DivideByReciprocal(a, 0, b, v, r)
                       : detail::DivideByReciprocal(a >> 1, a << 63, b, v, r);
  drop = power.Exponent() + (smaller ? 1 : 0);
  const uint64_t other = b - r;
  if ((r > other || (r == other && (q & 1) != 0)) && ++q == 0) {
    q = uint64_t{1} << 63;
    --drop;
  }
  return q;
}

}  // namespace orv
