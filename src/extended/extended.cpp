#include "extended/extended.h"

#include <bit>
#include <cstdlib>
#include <cstring>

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
  if (top > Extended::MaxExponent) return std::nullopt;
  const int below = top < Extended::MinExponent ? Extended::MinExponent - top : 0;
  Wide q = ShiftRightRounded(m, 64 + below);
  if (below > 0) return Extended::FromParts(negative, static_cast<uint64_t>(q), Extended::MinExponent);
  if (q >> 64 != 0) {
    q >>= 1;
    ++top;
    if (top > Extended::MaxExponent) return std::nullopt;
  }
  return Extended::FromParts(negative, static_cast<uint64_t>(q), top);
}

// The significand with its top bit set and the matching exponent.
void Normalize(const Extended& x, uint64_t& sig, int32_t& exp) {
  const int lz = std::countl_zero(x.Significand());
  sig = x.Significand() << lz;
  exp = x.Exponent() - lz;
}

struct PowerEntry {
  int k;
  uint64_t significand;
  int32_t exponent;
};

constexpr PowerEntry kPowerEntries[] = {
#include "extended/pow10_table.inc"
};

}  // namespace

Extended Extended::FromUnsigned(uint64_t value) {
  if (value == 0) return Extended{};
  const int lz = std::countl_zero(value);
  return FromParts(false, value << lz, 63 - lz);
}

Extended Extended::FromDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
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

std::optional<Extended> Multiply(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.IsZero() || b.IsZero()) return Extended::FromParts(negative, 0, 0);
  const Wide m = Wide{a.significand_} * b.significand_;
  return Round(negative, a.exponent_ + b.exponent_ - 126, m);
}

std::optional<Extended> Divide(const Extended& a, const Extended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.IsZero()) return Extended::FromParts(negative, 0, 0);
  uint64_t sa, sb;
  int32_t ea, eb;
  Normalize(a, sa, ea);
  Normalize(b, sb, eb);
  // Scale the dividend so that the quotient has exactly 64 bits.
  const int scale = sa < sb ? 64 : 63;
  const Wide numerator = Wide{sa} << scale;
  const auto q = static_cast<uint64_t>(numerator / sb);
  const uint64_t r = static_cast<uint64_t>(numerator - Wide{q} * sb);
  // The remainder only decides on which side of one half the rest lies.
  uint64_t tail = 0;
  if (r != 0) {
    const Wide twice = Wide{r} << 1;
    tail = twice > sb ? 0xC000000000000000ULL : twice == sb ? 0x8000000000000000ULL : 1;
  }
  return Round(negative, ea - eb - scale - 64, (Wide{q} << 64) | tail);
}

std::optional<Extended> Add(const Extended& a, const Extended& b) {
  if (b.IsZero()) {
    if (a.IsZero()) return Extended::FromParts(a.negative_ && b.negative_, 0, 0);
    return a;
  }
  if (a.IsZero()) return b;
  const bool aLarger =
      a.exponent_ != b.exponent_ ? a.exponent_ > b.exponent_ : a.significand_ >= b.significand_;
  const Extended& x = aLarger ? a : b;
  const Extended& y = aLarger ? b : a;
  // Both significands stand at bits 126..63, so bit 0 is free for a sticky
  // bit that keeps the sum on the right side of every rounding boundary.
  const Wide wx = Wide{x.significand_} << 63;
  const Wide wy = Wide{y.significand_} << 63;
  const int distance = x.exponent_ - y.exponent_;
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
  if (x.negative_ == y.negative_) {
    sum = wx + aligned + (sticky ? 1 : 0);
  } else {
    sum = wx - aligned - (sticky ? 1 : 0);
    if (sum == 0) return Extended::FromParts(false, 0, 0);
  }
  return Round(x.negative_, x.exponent_ - 126, sum);
}

std::optional<double> Extended::ToDouble() const {
  uint64_t bits = negative_ ? uint64_t{1} << 63 : 0;
  if (!IsZero()) {
    uint64_t sig;
    int32_t top;
    Normalize(*this, sig, top);
    const int below = top < -1022 ? -1022 - top : 0;
    auto q = static_cast<uint64_t>(ShiftRightRounded(Wide{sig}, 11 + below));
    if (below == 0 && q >> 53 != 0) {
      q >>= 1;
      ++top;
    }
    if (top > 1023) return std::nullopt;
    // A subnormal that rounds up to 2^52 lands on the smallest normal's bits.
    bits |= below > 0 ? q : (static_cast<uint64_t>(top + 1023) << 52) | (q & ((uint64_t{1} << 52) - 1));
  }
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

Extended Extended::RoundToWhole() const {
  if (IsZero() || exponent_ >= 63) return *this;
  if (exponent_ < -1) return FromParts(negative_, 0, 0);
  const auto q = static_cast<uint64_t>(ShiftRightRounded(Wide{significand_}, 63 - exponent_));
  Extended whole = FromUnsigned(q);
  whole.negative_ = negative_;
  return whole;
}

uint64_t Extended::ToUnsigned() const {
  if (IsZero() || exponent_ < 0) return 0;
  return significand_ >> (63 - exponent_);
}

int32_t Extended::BinaryExponent() const { return exponent_ - std::countl_zero(significand_); }

const Extended& PowerOfTen(int k) {
  static const auto table = [] {
    struct Table {
      Extended small[32];
      Extended multiples[145];
    } t;
    for (const PowerEntry& e : kPowerEntries) {
      const Extended value = Extended::FromParts(false, e.significand, e.exponent);
      if (e.k < 32) t.small[e.k] = value;
      else t.multiples[e.k / 32] = value;
    }
    return t;
  }();
  if (k >= 0 && k < 32) return table.small[k];
  if (k > 0 && k % 32 == 0 && k / 32 <= 144) return table.multiples[k / 32];
  std::abort();  // no conversion asks for another power
}

}  // namespace orv
