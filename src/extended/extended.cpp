#include "extended/extended.h"

#include <bit>
#include <cstdlib>

#include "extended/uint128.h"

namespace orv {
namespace {

// m >> shift, rounded to nearest with ties to even; shift >= 1, and the
// rounded result fits in 64 bits. The lowest bits of m may carry a sticky
// bit: whatever they hold only has to lie on the same side of every halfway
// point as the exact value.
uint64_t ShiftRightRounded(UInt128 m, int shift) {
  if (shift > 128) return 0;
  const uint64_t q = shift == 128 ? 0 : (m >> shift).low;
  const bool halfOrMore = m.Bit(shift - 1);
  return halfOrMore && (m.AnyBelow(shift - 1) || (q & 1) != 0) ? q + 1 : q;
}

// Rounds m x 2^e (m not zero) to an extended value.
std::optional<Extended> Round(bool negative, int32_t e, UInt128 m) {
  const int lz = CountLeadingZeros(m);
  m = m << lz;
  int32_t top = e - lz + 127;  // exponent of the leading bit
  if (top >= Extended::MinExponent) [[likely]] {
    uint64_t q = m.high;
    const uint64_t rest = m.low;
    constexpr uint64_t half = uint64_t{1} << 63;
    if ((rest > half || (rest == half && (q & 1) != 0)) && ++q == 0) {
      q = half;
      ++top;
    }
    if (top > Extended::MaxExponent) return std::nullopt;
    return Extended::FromParts(negative, q, top);
  }
  const int below = Extended::MinExponent - top;
  return Extended::FromParts(negative, ShiftRightRounded(m, 64 + below), Extended::MinExponent);
}

struct PowerEntry {
  int k;
  uint64_t significand;
  int32_t exponent;
};

constexpr PowerEntry kPowerEntries[] = {
#include "extended/pow10_table.inc"
};

constexpr PowerOfTenTable MakePowerTable() {
  PowerOfTenTable t{};
  for (const PowerEntry& e : kPowerEntries) {
    const Extended value = Extended::FromParts(false, e.significand, e.exponent);
    const uint64_t reciprocal = detail::ReciprocalOf(e.significand);
    if (e.k < 32) {
      t.small[e.k] = value;
      t.smallReciprocals[e.k] = reciprocal;
    } else {
      t.multiples[e.k / 32] = value;
      t.multipleReciprocals[e.k / 32] = reciprocal;
    }
  }
  return t;
}

}  // namespace

constexpr PowerOfTenTable kPowersOfTen = MakePowerTable();

void NoSuchPowerOfTen() { std::abort(); }  // no conversion asks for another power

namespace detail {

std::optional<Extended> RoundWide(bool negative, int32_t e, uint64_t hi, uint64_t lo) {
  return Round(negative, e, UInt128{hi, lo});
}

uint64_t NarrowSubnormal(uint64_t sig, int32_t top) {
  // One that rounds up to 2^52 lands on the smallest normal's bits.
  return ShiftRightRounded(UInt128{sig}, 11 + (-1022 - top));
}

}  // namespace detail

std::optional<Extended> Add(const Extended& a, const Extended& b) {
  if (b.IsZero()) {
    if (a.IsZero()) return Extended::FromParts(a.IsNegative() && b.IsNegative(), 0, 0);
    return a;
  }
  if (a.IsZero()) return b;
  const bool aLarger =
      a.Exponent() != b.Exponent() ? a.Exponent() > b.Exponent() : a.Significand() >= b.Significand();
  const Extended& x = aLarger ? a : b;
  const Extended& y = aLarger ? b : a;
  // Both significands stand at bits 126..63, so bit 0 is free for a sticky
  // bit that keeps the sum on the right side of every rounding boundary.
  const UInt128 wx = UInt128{x.Significand()} << 63;
  const UInt128 wy = UInt128{y.Significand()} << 63;
  const int distance = x.Exponent() - y.Exponent();
  UInt128 aligned;
  bool sticky = false;
  if (distance >= 127) {
    sticky = true;
  } else {
    const UInt128 shifted = wy >> distance;
    aligned = UInt128{shifted.high, shifted.low & ~uint64_t{1}};
    // Every bit shifted out, and the one cleared for the sticky bit.
    sticky = wy.AnyBelow(distance + 1);
  }
  const UInt128 stickyBit{sticky ? uint64_t{1} : 0};
  UInt128 sum;
  if (x.IsNegative() == y.IsNegative()) {
    sum = wx + aligned + stickyBit;
  } else {
    sum = wx - aligned - stickyBit;
    if (sum.IsZero()) return Extended::FromParts(false, 0, 0);
  }
  return Round(x.IsNegative(), x.Exponent() - 126, sum);
}

}  // namespace orv
