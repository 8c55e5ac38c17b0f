/*
 * Checks the extended arithmetic and its conversions against independent references: portable long
 * division, the general Divide, known double boundaries and, where long double has a 64-bit
 * significand, the processor's own results. Random operands come from generators with fixed seeds,
 * mixed with patterns that sit close to rounding and carry limits. A result past the range must
 * come back as an empty optional, so the tests check for a value before they read it.
 * Floating-point results are mostly compared as bytes, because == takes -0.0 and 0.0 as equal.
 */
#include "extended/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "support/extended_operands.h"

namespace orv {
namespace {

using testing::kPairs;
using testing::MaybeSubnormal;
using testing::OperandSource;

// Division by a precomputed reciprocal against long division, on divisors
// with the top bit set: quotients of all ones, remainders next to the
// divisor and dividends just below the divisor's multiples.
TEST(ExtendedReciprocal, DividesExactlyAsLongDivision) {
  std::mt19937_64 rng(0x5EC1);
  std::vector<uint64_t> divisors = {uint64_t{1} << 63, (uint64_t{1} << 63) + 1, ~uint64_t{0},
                                    ~uint64_t{0} - 1};
  // Only the significands matter here: those of normal values have their top bit set, as the
  // reciprocal requires of a divisor.
  for (int k = 0; k < 32; ++k) divisors.push_back(PowerOfTen(k).Significand());
  for (int i = 0; i < 64; ++i) divisors.push_back(rng() | uint64_t{1} << 63);
  const int count = testing::RandomCount(40'000);
  for (const uint64_t d : divisors) {
    const uint64_t v = detail::ReciprocalOf(d);
    for (int i = 0; i < count; ++i) {
      uint64_t high, low;
      // The quotient fits in 64 bits only if high < d, and each branch keeps to that. In the last
      // one high is at most 3 while d is at least 2^63; in the third, q x d + r with r < d stays
      // below 2^64 x d.
      switch (i % 4) {
        case 0:
          high = rng() % d, low = rng();
          break;
        case 1:
          high = d - 1 - rng() % 3, low = ~uint64_t{0} - rng() % 3;
          break;
        case 2: {
          // A chosen quotient and a remainder near 0 or near the divisor.
          const uint64_t q = i % 8 == 2 ? ~uint64_t{0} - rng() % 4 : rng();
          const uint64_t r = rng() % 2 ? rng() % 4 : d - 1 - rng() % 4;
          uint64_t productHigh;
          const uint64_t productLow = base::MultiplyWidePortable(q, d, productHigh);
          // The 64-bit sum wraps exactly when it ends up below productLow, and then carries one
          // into the high word: 2^64 - 1 plus 2 leaves 1.
          low = productLow + r;
          high = productHigh + (low < productLow ? 1 : 0);
          break;
        }
        default:
          high = rng() % 4, low = rng();
          break;
      }
      uint64_t expectedR, gotR;
      const uint64_t expected = base::DivideWidePortable(high, low, d, expectedR);
      // This call also fills gotR, so the remainder can only be checked after it.
      ASSERT_EQ(detail::DivideByReciprocal(high, low, d, v, gotR), expected)
          << std::hex << high << ":" << low << " / " << d;
      ASSERT_EQ(gotR, expectedR) << std::hex << high << ":" << low << " / " << d;
    }
  }
}

// Covers the exponents 0 to 31 one by one and then the multiples of 32 up to 4608. The general
// division by the same power is the reference, so the shortcut must agree with it to the last bit.
TEST(ExtendedReciprocal, PowersOfTenDivideAsDivisionDoes) {
  OperandSource source(0x10D1);
  std::vector<int> powers;
  for (int k = 0; k < 32; ++k) powers.push_back(k);
  for (int k = 32; k <= 4608; k += 32) powers.push_back(k);
  const int count = testing::RandomCount(3'000);
  for (const int k : powers) {
    for (int i = 0; i < count; ++i) {
      // One operand in three is then replaced by an integer. Shifting it right by 0 to 63 places
      // varies its length from a full word down to a bit or none.
      Extended a = MaybeSubnormal(source, source.Next());
      // Whole numbers of a few digits, as the conversions divide them.
      if (i % 3 == 0) a = Extended::FromUnsigned(source.Raw() >> (source.Raw() % 64));
      ASSERT_EQ(DivideByPowerOfTen(a, k), Divide(a, PowerOfTen(k)))
          << "10^" << k << " into " << std::hex << a.Significand() << "p" << std::dec << a.Exponent();
    }
  }
}

TEST(ExtendedNarrowing, Boundaries) {
  const double max = DBL_MAX;
  const double min_sub = std::ldexp(1.0, -1074);
  struct Case {
    const char* name;
    Extended x;
    std::optional<double> expected;
  };
  const Extended two = Extended::FromUnsigned(2);
  // (2^53 - 1) x 2^971 and the halfway point above it, 2^1024 - 2^970.
  const Extended largest = Extended::FromParts(false, ((uint64_t{1} << 53) - 1) << 11, 1023);
  // 54 ones are one bit more than a double holds, so this lies exactly between the largest double
  // and 2^1024. The largest double's significand is odd, hence the tie goes up and out of range.
  const Extended halfway = Extended::FromParts(false, ((uint64_t{1} << 54) - 1) << 10, 1023);
  // One less in the 64-bit significand is enough to fall below the tie and round down to the
  // largest double.
  const Extended below_halfway = Extended::FromParts(false, (((uint64_t{1} << 54) - 1) << 10) - 1, 1023);
  // The same tie rule holds among the subnormals: 2^-1075 lies between 0 and 2^-1074 and goes to
  // 0, while 1.5 x 2^-1074 goes to 2 x 2^-1074. Near 1, bit 10 of the significand is worth 2^-53,
  // half a double's last place.
  const Case cases[] = {
      {"largest double", largest, max},
      {"2^1024 - 2^970 ties away to overflow", halfway, std::nullopt},
      {"just below 2^1024 - 2^970", below_halfway, max},
      {"negative halfway", halfway.Negated(), std::nullopt},
      {"2^1024", Extended::FromParts(false, uint64_t{1} << 63, 1024), std::nullopt},
      {"smallest subnormal", Extended::FromDouble(min_sub), min_sub},
      {"half the smallest subnormal ties to zero", Extended::FromParts(false, uint64_t{1} << 63, -1075), 0.0},
      {"just above half rounds up", Extended::FromParts(false, (uint64_t{1} << 63) | 1, -1075), min_sub},
      {"three halves of the smallest ties to two", Extended::FromParts(false, uint64_t{3} << 62, -1074),
       2 * min_sub},
      {"negative tiny keeps its sign", Extended::FromParts(true, uint64_t{1} << 63, -1080), -0.0},
      {"1 + 2^-53 ties to 1", Extended::FromParts(false, (uint64_t{1} << 63) | (uint64_t{1} << 10), 0), 1.0},
      {"1 + 3 x 2^-53 ties to even upward",
       Extended::FromParts(false, (uint64_t{1} << 63) | (uint64_t{3} << 10), 0), 1.0 + std::ldexp(1.0, -51)},
      {"two", two, 2.0},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = c.x.ToDouble();
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(std::memcmp(&*got, &*c.expected, sizeof(double)), 0) << c.name << ": " << *got;
    }
  }
}

TEST(ExtendedConstruction, WideningIsExactAndKeepsTheSign) {
  const double values[] = {
      0.0,        -0.0, 1.0, -1.5, 0.1, DBL_MAX, DBL_MIN, std::ldexp(1.0, -1074), -std::ldexp(3.0, -1070),
      123456789.0};
  for (double v : values) {
    const std::optional<double> back = Extended::FromDouble(v).ToDouble();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::memcmp(&v, &*back, sizeof v), 0) << v;
    EXPECT_EQ(Extended::FromDouble(v).IsNegative(), std::signbit(v)) << v;
  }
  // 2^64 - 1 needs all 64 bits; a detour through double would round it to 2^64.
  EXPECT_EQ(Extended::FromUnsigned(~uint64_t{0}).ToUnsigned(), ~uint64_t{0});
  EXPECT_EQ(Extended::FromUnsigned(10), PowerOfTen(1));
}

TEST(ExtendedOverflow, ResultsPastTheLargestValueAreReported) {
  const Extended largest = Extended::Largest();
  EXPECT_FALSE(Add(largest, largest).has_value());
  EXPECT_FALSE(Multiply(largest, Extended::FromUnsigned(2)).has_value());
  // Half an ulp more than the largest ties to even, which is past the range.
  const Extended half_ulp = Extended::FromParts(false, uint64_t{1} << 63, Extended::MaxExponent - 64);
  EXPECT_FALSE(Add(largest, half_ulp).has_value());
  // The addend is just under 2^(MaxExponent - 65), a quarter of the last place of the largest
  // value, so the sum rounds back down.
  const std::optional<Extended> just_below =
      Add(largest, Extended::FromParts(false, ~uint64_t{0}, Extended::MaxExponent - 66));
  ASSERT_TRUE(just_below.has_value());
  EXPECT_EQ(*just_below, largest);
  // Dividing by one half doubles the largest value.
  const std::optional<Extended> quotient = Divide(largest, Extended::FromParts(false, uint64_t{1} << 63, -1));
  EXPECT_FALSE(quotient.has_value());
}

#if LDBL_MANT_DIG == 64
// Builds the x87 format by hand: eight bytes of significand, lowest first, then the sign bit with
// the exponent biased by 16383, so that 1 gets 0x3FFF and -1 gets 0xBFFF. A clear top bit means a
// subnormal or zero, which the format stores with a biased exponent of 0.
long double ToNative(const Extended& x) {
  unsigned char bytes[sizeof(long double)] = {};
  const uint64_t sig = x.Significand();
  const bool subnormal = (sig >> 63) == 0;
  const auto biased =
      static_cast<uint16_t>((subnormal ? 0 : x.Exponent() + 16383) | (x.IsNegative() ? 0x8000 : 0));
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &biased, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// Only the first 10 bytes hold the value; the rest of a long double is padding with no defined
// content.
bool SameNative(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(ExtendedVersusNative, OperationsMatchTheX87) {
  OperandSource source(0xA87);
  for (int i = 0; i < kPairs; ++i) {
    const Extended a = MaybeSubnormal(source, source.Next());
    Extended b = i % 2 ? source.Near(a) : MaybeSubnormal(source, source.Next());
    // Replaced before the native copies are made, since x / 0 gives infinity or NaN there. With
    // finite operands and a nonzero divisor, an infinite native result can only mean overflow.
    if (b.IsZero()) b = Extended::FromUnsigned(7);
    const long double na = ToNative(a), nb = ToNative(b);
    const struct {
      std::optional<Extended> got;
      long double expected;
    } results[] = {{Multiply(a, b), na * nb}, {Divide(a, b), na / nb}, {Add(a, b), na + nb}};
    for (const auto& r : results) {
      if (std::isinf(r.expected)) {
        ASSERT_FALSE(r.got.has_value());
      } else {
        ASSERT_TRUE(r.got.has_value());
        ASSERT_TRUE(SameNative(ToNative(*r.got), r.expected))
            << i << " " << std::hex << a.Significand() << "p" << std::dec << a.Exponent() << " and "
            << std::hex << b.Significand() << "p" << std::dec << b.Exponent() << " gave " << std::hex
            << r.got->Significand() << "p" << std::dec << r.got->Exponent();
      }
    }
    const double narrowed = static_cast<double>(na);
    const std::optional<double> ours = a.ToDouble();
    ASSERT_EQ(ours.has_value(), !std::isinf(narrowed));
    if (ours) {
      ASSERT_EQ(std::memcmp(&narrowed, &*ours, sizeof narrowed), 0);
    }
  }
}
#endif

}  // namespace
}  // namespace orv
