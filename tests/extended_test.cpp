#include "extended/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>

#include "support/random_count.h"

#if ORV_HAVE_MPFR
#include "support/mpfr_extended.h"
#endif

namespace orv {
namespace {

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
      case 0: sig = rng_(); break;
      case 1: sig = rng_() << (rng_() % 64); break;  // trailing zeros: exact results, ties
      case 2: sig = ~uint64_t{0} << (rng_() % 64); break;
      case 3: sig = (uint64_t{1} << 63) | (uint64_t{1} << (rng_() % 63)) | (rng_() % 2); break;
      case 4: sig = ~uint64_t{0} >> (rng_() % 8); break;
      default: sig = (uint64_t{1} << 63) | (rng_() >> (rng_() % 64)); break;
    }
    return sig | (uint64_t{1} << 63);
  }

  int32_t NextExponent() {
    switch (rng_() % 5) {
      case 0: return Extended::MinExponent + static_cast<int32_t>(rng_() % 200);
      case 1: return Extended::MaxExponent - static_cast<int32_t>(rng_() % 200);
      case 2: return static_cast<int32_t>(rng_() % 200) - 100;
      case 3: return static_cast<int32_t>(rng_() % 32766) - 16382;
      default: return static_cast<int32_t>(rng_() % 16000) - 8000;
    }
  }

  std::mt19937_64 rng_;
};

// A subnormal operand now and then: the top bit cleared at the lowest exponent.
[[maybe_unused]] Extended MaybeSubnormal(OperandSource& source, Extended x) {
  if (source.Raw() % 16 != 0) return x;
  return Extended::FromParts(x.IsNegative(), x.Significand() >> (1 + source.Raw() % 63),
                             Extended::MinExponent);
}

constexpr int kPairs = testing::RandomCount(1'000'000);

#if ORV_HAVE_MPFR
class Mpfr {
 public:
  Mpfr() {
    testing::UseExtendedRange();
    mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Mpfr() { mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr)); }

  static void Set(mpfr_t out, const Extended& x) { testing::SetExtended(out, x); }

  // The expected result of an operation, or no value on overflow.
  template <class Op>
  bool Expect(Op op, const Extended& a, const Extended& b) {
    Set(a_, a);
    Set(b_, b);
    mpfr_clear_flags();
    int inexact = op(r_, a_, b_, MPFR_RNDN);
    mpfr_subnormalize(r_, inexact, MPFR_RNDN);
    return !mpfr_inf_p(r_);
  }

  // Whether the expected result equals x, sign of zero included.
  bool Matches(const Extended& x) { return testing::SameValue(r_, x); }

  mpfr_t a_, b_, r_;
};

TEST(ExtendedVersusMpfr, MultiplyAddAndDivideRoundLikeMpfr) {
  struct Case {
    const char* name;
    int (*mpfr_op)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
    std::optional<Extended> (*op)(const Extended&, const Extended&);
    bool near;
  };
  const Case cases[] = {
      {"multiply", mpfr_mul, Multiply, false},
      {"divide", mpfr_div, Divide, false},
      {"add", mpfr_add, Add, false},
      {"add of near magnitudes", mpfr_add, Add, true},
  };
  Mpfr mpfr;
  for (const Case& c : cases) {
    OperandSource source(0x5EED0000u + static_cast<unsigned>(c.near));
    int failures = 0;
    for (int i = 0; i < kPairs && failures < 5; ++i) {
      const Extended a = MaybeSubnormal(source, source.Next());
      Extended b = c.near ? source.Near(a) : MaybeSubnormal(source, source.Next());
      if (b.IsZero()) b = Extended::FromUnsigned(3);
      const bool finite = mpfr.Expect(c.mpfr_op, a, b);
      const std::optional<Extended> got = c.op(a, b);
      if (got.has_value() != finite || (finite && !mpfr.Matches(*got))) {
        ++failures;
        ADD_FAILURE() << c.name << " of " << std::hex << a.Significand() << "p" << std::dec << a.Exponent()
                      << " and " << std::hex << b.Significand() << "p" << std::dec << b.Exponent();
      }
    }
  }
}

TEST(ExtendedVersusMpfr, NarrowingAndWholeNumbersRoundLikeMpfr) {
  Mpfr mpfr;
  OperandSource source(0xD0B1E);
  for (int i = 0; i < kPairs; ++i) {
    Extended x = MaybeSubnormal(source, source.Next());
    // Most draws land near the double range or near whole numbers.
    const int32_t span = static_cast<int32_t>(source.Raw() % 3);
    const int32_t e = span == 0   ? static_cast<int32_t>(source.Raw() % 2200) - 1100
                      : span == 1 ? static_cast<int32_t>(source.Raw() % 140) - 70
                                  : x.Exponent();
    if (!x.IsZero() && x.Exponent() != Extended::MinExponent)
      x = Extended::FromParts(x.IsNegative(), x.Significand(), e);
    Mpfr::Set(mpfr.a_, x);
    const double expected = mpfr_get_d(mpfr.a_, MPFR_RNDN);
    const std::optional<double> got = x.ToDouble();
    if (std::isinf(expected)) {
      ASSERT_FALSE(got.has_value()) << x.Significand() << "p" << x.Exponent();
    } else {
      ASSERT_TRUE(got.has_value()) << x.Significand() << "p" << x.Exponent();
      ASSERT_EQ(std::memcmp(&expected, &*got, sizeof expected), 0)
          << std::hexfloat << expected << " vs " << *got;
    }
    mpfr_rint(mpfr.r_, mpfr.a_, MPFR_RNDN);
    ASSERT_TRUE(mpfr.Matches(x.RoundToWhole())) << x.Significand() << "p" << x.Exponent();
  }
}

TEST(ExtendedPowersOfTen, EveryEntryIsTheNearestExtendedValue) {
  Mpfr mpfr;
  for (int k = 0; k <= 4608; ++k) {
    if (k >= 32 && k % 32 != 0) continue;
    mpfr_ui_pow_ui(mpfr.r_, 10, static_cast<unsigned long>(k), MPFR_RNDN);
    EXPECT_TRUE(mpfr.Matches(PowerOfTen(k))) << "10^" << k;
  }
}
#endif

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
  const Extended halfway = Extended::FromParts(false, ((uint64_t{1} << 54) - 1) << 10, 1023);
  const Extended below_halfway = Extended::FromParts(false, (((uint64_t{1} << 54) - 1) << 10) - 1, 1023);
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
      {"1 + 3 x 2^-53 ties to even upward", Extended::FromParts(false, (uint64_t{1} << 63) | (uint64_t{3} << 10), 0),
       1.0 + std::ldexp(1.0, -51)},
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
  const double values[] = {0.0, -0.0, 1.0, -1.5, 0.1, DBL_MAX, DBL_MIN, std::ldexp(1.0, -1074),
                           -std::ldexp(3.0, -1070), 123456789.0};
  for (double v : values) {
    const std::optional<double> back = Extended::FromDouble(v).ToDouble();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::memcmp(&v, &*back, sizeof v), 0) << v;
    EXPECT_EQ(Extended::FromDouble(v).IsNegative(), std::signbit(v)) << v;
  }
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
  const std::optional<Extended> just_below = Add(largest, Extended::FromParts(false, ~uint64_t{0}, Extended::MaxExponent - 66));
  ASSERT_TRUE(just_below.has_value());
  EXPECT_EQ(*just_below, largest);
  const std::optional<Extended> quotient = Divide(largest, Extended::FromParts(false, uint64_t{1} << 63, -1));
  EXPECT_FALSE(quotient.has_value());
}

#if LDBL_MANT_DIG == 64
long double ToNative(const Extended& x) {
  unsigned char bytes[sizeof(long double)] = {};
  const uint64_t sig = x.Significand();
  const bool subnormal = (sig >> 63) == 0;
  const auto biased = static_cast<uint16_t>((subnormal ? 0 : x.Exponent() + 16383) | (x.IsNegative() ? 0x8000 : 0));
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &biased, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

bool SameNative(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

TEST(ExtendedVersusNative, OperationsMatchTheX87) {
  OperandSource source(0xA87);
  for (int i = 0; i < kPairs; ++i) {
    const Extended a = MaybeSubnormal(source, source.Next());
    Extended b = i % 2 ? source.Near(a) : MaybeSubnormal(source, source.Next());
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
            << i << " " << std::hex << a.Significand() << "p" << std::dec << a.Exponent() << " and " << std::hex
            << b.Significand() << "p" << std::dec << b.Exponent() << " gave " << std::hex << r.got->Significand()
            << "p" << std::dec << r.got->Exponent();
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
