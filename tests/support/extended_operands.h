#pragma once

#include <cstdint>
#include <random>

#include "extended/extended.h"
#include "support/random_count.h"

namespace orv::testing {

// Operands biased toward the hard cases: sparse or dense bit patterns that
// give exact results and ties, magnitudes near both ends of the range,
// subnormals, and operands of nearly equal size for cancellation.
class OperandSource {
 public:
  explicit OperandSource(uint64_t seed) : rng_(seed) {}

  Extended Next() {
    const bool negative = rng_() & 1;
    return Extended::FromParts(negative, NextSignificand(), NextExponent());
  }

  // A second operand close to the first in size, so that sums cancel.
  Extended Near(const Extended& x) {
    const int32_t shift = static_cast<int32_t>(rng_() % 70) - 2;
    int32_t e = x.Exponent() - shift;
    if (e < Extended::MinExponent) e = Extended::MinExponent;
    if (e > Extended::MaxExponent) e = Extended::MaxExponent;
    uint64_t sig = NextSignificand();
    if (rng_() % 2) sig = x.Significand() ^ (rng_() >> (rng_() % 64));
    if (e > Extended::MinExponent) sig |= uint64_t{1} << 63;
    return Extended::FromParts(rng_() & 1, sig, e);
  }

  uint64_t Raw() { return rng_(); }

 private:
  uint64_t NextSignificand() {
    uint64_t sig;
    switch (rng_() % 6) {
      case 0:
        sig = rng_();
        break;
      case 1:
        sig = rng_() << (rng_() % 64);
        break;  // trailing zeros: exact results, ties
      case 2:
        sig = ~uint64_t{0} << (rng_() % 64);
        break;
      case 3:
        sig = (uint64_t{1} << 63) | (uint64_t{1} << (rng_() % 63)) | (rng_() % 2);
        break;
      case 4:
        sig = ~uint64_t{0} >> (rng_() % 8);
        break;
      default:
        sig = (uint64_t{1} << 63) | (rng_() >> (rng_() % 64));
        break;
    }
    return sig | (uint64_t{1} << 63);
  }

  int32_t NextExponent() {
    switch (rng_() % 5) {
      case 0:
        return Extended::MinExponent + static_cast<int32_t>(rng_() % 200);
      case 1:
        return Extended::MaxExponent - static_cast<int32_t>(rng_() % 200);
      case 2:
        return static_cast<int32_t>(rng_() % 200) - 100;
      case 3:
        return static_cast<int32_t>(rng_() % 32766) - 16382;
      default:
        return static_cast<int32_t>(rng_() % 16000) - 8000;
    }
  }

  std::mt19937_64 rng_;
};

// A subnormal operand now and then: the top bit cleared at the lowest exponent.
inline Extended MaybeSubnormal(OperandSource& source, Extended x) {
  if (source.Raw() % 16 != 0) return x;
  return Extended::FromParts(x.IsNegative(), x.Significand() >> (1 + source.Raw() % 63),
                             Extended::MinExponent);
}

constexpr int kPairs = RandomCount(1'000'000);

}  // namespace orv::testing
