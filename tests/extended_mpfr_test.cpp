/*
 * Compares the arithmetic of Extended with MPFR, on seeded random operands and on the powers of
 * ten. The Mpfr class holds three registers of 64 bits: a test loads operands with Set, computes
 * the expected value to nearest into r_, and lets Matches compare it with the project's result.
 * Overflow shows as infinity on the MPFR side and as an empty optional on the other, and the two
 * must coincide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "extended/extended.h"
#include "support/extended_operands.h"
#include "support/mpfr_extended.h"

namespace orv {
namespace {

using testing::kPairs;
using testing::MaybeSubnormal;
using testing::OperandSource;

class Mpfr {
 public:
  // MPFR keeps its exponent range outside the variables, and both overflow and mpfr_subnormalize
  // depend on it. The argument list ends at a null that must have pointer type, hence the cast.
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
    // The return value tells on which side of the exact result r_ lies. mpfr_subnormalize needs it
    // to round to the shorter subnormal significand as if only once.
    int inexact = op(r_, a_, b_, MPFR_RNDN);
    mpfr_subnormalize(r_, inexact, MPFR_RNDN);
    return !mpfr_inf_p(r_);
  }

  // Whether the expected result equals x, sign of zero included.
  bool Matches(const Extended& x) { return testing::SameValue(r_, x); }

  // Public because the narrowing test loads a_ and rounds into r_ itself, without Expect.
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
    // The first three cases share a seed and so start on the same operands; only the near one has
    // its own.
    OperandSource source(0x5EED0000u + static_cast<unsigned>(c.near));
    int failures = 0;
    for (int i = 0; i < kPairs && failures < 5; ++i) {
      const Extended a = MaybeSubnormal(source, source.Next());
      Extended b = c.near ? source.Near(a) : MaybeSubnormal(source, source.Next());
      // Division by zero would give infinity, which Expect takes for overflow.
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
    // Span 0 gives exponents from -1100 to 1099, span 1 from -70 to 69, and span 2 keeps the drawn
    // one. Zeros and values at the smallest exponent stay as drawn.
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
      // Compares bytes because == would take -0.0 for 0.0.
      ASSERT_EQ(std::memcmp(&expected, &*got, sizeof expected), 0)
          << std::hexfloat << expected << " vs " << *got;
    }
    // Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    mpfr_rint(mpfr.r_, mpfr.a_, MPFR_RNDN);
    ASSERT_TRUE(mpfr.Matches(x.RoundToWhole())) << x.Significand() << "p" << x.Exponent();
  }
}

TEST(ExtendedPowersOfTen, EveryEntryIsTheNearestExtendedValue) {
  Mpfr mpfr;
  for (int k = 0; k <= 4608; ++k) {
    // Checks 0 to 31 and then each multiple of 32, 176 powers in all. Up to 10^27 they fit 64 bits
    // exactly, as 5^27 is below 2^64; rounding starts at 10^28.
    if (k >= 32 && k % 32 != 0) continue;
    mpfr_ui_pow_ui(mpfr.r_, 10, static_cast<unsigned long>(k), MPFR_RNDN);
    EXPECT_TRUE(mpfr.Matches(PowerOfTen(k))) << "10^" << k;
  }
}

}  // namespace
}  // namespace orv
