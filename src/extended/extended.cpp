#include "extended/extended.h"

#include <bit>
#include <cstdlib>

namespace orv {
namespace {

__extension__ typedef unsigned __int128 Wide;

int LeadingZeros(Wide m) {
  const auto high = static_cast<uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
}

// m >> shift, rounded to nearest with ties to even; shift >= 1. The lowest
// bits of m may carry a sticky bit: whatever they hold only has to lie on the
// same side of every halfway point as the exact value.
Wide ShiftRightRounded(Wide m, int shift) {
  if (shift > 128) return 0;
  if (shift == 128) {
    const Wide half = Wide{1} << 127;
    return m > half ? 1 : 0;
  }
  const Wide q = m >> shift;
  const Wide rest = m & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  return (rest > half || (rest == half && (q & 1) != 0)) ? q + 1 : q;
}

// Rounds m x 2^e (m not zero) to an extended value.
std::optional<Extended> Round(bool negative, int32_t e, Wide m) {
  const int lz = LeadingZeros(m);
  m <<= lz;
  int32_t top = e - lz + 127;  // exponent of the leading bit
  if (top >= Extended::MinExponent) [[likely]] {
    auto q = static_cast<uint64_t>(m >> 64);
    const auto rest = static_cast<uint64_t>(m);
    constexpr uint64_t half = uint64_t{1} << 63;
    if ((rest > half || (rest == half && (q & 1) != 0)) && ++q == 0) {
      q = half;
      ++top;
    }
    if (top > Extended::MaxExponent) return std::nullopt;
    return Extended::FromParts(negative, q, top);
  }
  const int below = Extended::MinExponent - top;
  const Wide q = ShiftRightRounded(m, 64 + below);
  return Extended::FromParts(negative, static_cast<uint64_t>(q), Extended::MinExponent);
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
  PowerOfTenTable t;
  for (const PowerEntry& e : kPowerEntries) {
    const Extended value = Extended::FromParts(false, e.significand, e.exponent);
    if (e.k < 32) t.small[e.k] = value;
    else t.multiples[e.k / 32] = value;
  }
  return t;
}

}  // namespace

constexpr PowerOfTenTable kPowersOfTen = MakePowerTable();

void NoSuchPowerOfTen() { std::abort(); }  // no conversion asks for another power

namespace detail {

std::optional<Extended> RoundWide(bool negative, int32_t e, uint64_t hi, uint64_t lo) {
  return Round(negative, e, (Wide{hi} << 64) | lo);
}

uint64_t NarrowSubnormal(uint64_t sig, int32_t top) {
  // One that rounds up to 2^52 lands on the smallest normal's bits.
  return static_cast<uint64_t>(ShiftRightRounded(Wide{sig}, 11 + (-1022 - top)));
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
  const Wide wx = Wide{x.Significand()} << 63;
  const Wide wy = Wide{y.Significand()} << 63;
  const int distance = x.Exponent() - y.Exponent();
  Wide aligned = 0;
  bool sticky = false;
  if (distance >= 127) {
    sticky = true;
  } else {
    const Wide shifted = wy >> distance;
    aligned = shifted & ~Wide{1};
    sticky = (aligned << distance) != wy;
  }
  Wide sum;
  if (x.IsNegative() == y.IsNegative()) {
    sum = wx + aligned + (sticky ? 1 : 0);
  } else {
    sum = wx - aligned - (sticky ? 1 : 0);
    if (sum == 0) return Extended::FromParts(false, 0, 0);
  }
  return Round(x.IsNegative(), x.Exponent() - 126, sum);
}

}  // namespace orv
