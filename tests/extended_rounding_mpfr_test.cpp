/*
 * Runs Add, Multiply and Divide on a table of chosen operands and compares each result with
 * MPFR's. A row pairs one of the functions under test with its MPFR counterpart and holds no
 * expected value; its name only labels a failure. Overflow has to show as an empty optional on one
 * side and as infinity on the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "extended/extended.h"
#include "support/mpfr_extended.h"

namespace orv {
namespace {

// Operands chosen by hand for the cases that random operands seldom give:
// roundings that carry into the next power of two, sums of opposite signs
// that cancel, and zeros of either sign. MPFR gives every expected result.
TEST(ExtendedRounding, HandPickedCasesMatchMpfr) {
  using Op = std::optional<Extended> (*)(const Extended&, const Extended&);
  using MpfrOp = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  constexpr uint64_t kOnes = ~uint64_t{0};
  constexpr uint64_t kTop = uint64_t{1} << 63;
  // Their product is 0x7FFFFFFFFFFFFFFF DE004EBC19275C04: 64 ones and more
  // than half an ulp, so it rounds up to the next power of two.
  constexpr uint64_t kCarryA = 0x9027C4D1C386BBC4, kCarryB = 0xE34F72048812C911;
  // The value is significand / 2^63 x 2^exponent, so 5 << 61 with exponent 2 is 1.25 x 4 = 5.
  const auto x = [](bool negative, uint64_t significand, int32_t exponent) {
    return Extended::FromParts(negative, significand, exponent);
  };
  // The last place is worth 2^-63 at exponent 0 but 2^-64 just below 1. All ones plus 2^-64 is
  // therefore a tie and goes to the even 2, while 1 - 3 x 2^-66 lies three quarters of the way
  // down to 1 - 2^-64 and rounds there.
  const struct {
    const char* name;
    Op op;
    MpfrOp mpfrOp;
    Extended a, b;
  } cases[] = {
      {"sum ties up to 2", Add, mpfr_add, x(false, kOnes, 0), x(false, kTop, -64)},
      {"sum rounds up to 2^16384, past the range", Add, mpfr_add, x(false, kOnes, Extended::MaxExponent),
       x(false, kTop, Extended::MaxExponent - 64)},
      {"negative sum ties to -2", Add, mpfr_add, x(true, kOnes, 0), x(true, kTop, -64)},
      {"product carries into 2", Multiply, mpfr_mul, x(false, kCarryA, 0), x(false, kCarryB, 0)},
      {"product carries into the smallest normal", Multiply, mpfr_mul, x(false, kCarryA, -8191),
       x(false, kCarryB, -8192)},
      {"negative product carries", Multiply, mpfr_mul, x(true, kCarryA, 100), x(false, kCarryB, -3)},
      {"difference of equal values is +0", Add, mpfr_add, x(false, kCarryA, 7), x(true, kCarryA, 7)},
      {"difference of equal negative values is +0", Add, mpfr_add, x(true, kCarryA, -7),
       x(false, kCarryA, -7)},
      {"1 - 2^-64 stays exact", Add, mpfr_add, x(false, kTop, 0), x(true, kTop, -64)},
      {"1 - 2^-65 ties to 1", Add, mpfr_add, x(false, kTop, 0), x(true, kTop, -65)},
      {"1 - 3 x 2^-66 rounds down", Add, mpfr_add, x(false, kTop, 0), x(true, uint64_t{3} << 62, -65)},
      {"2 - tiny rounds to 2", Add, mpfr_add, x(false, kTop, 1), x(true, kTop, -200)},
      {"smaller first, opposite signs", Add, mpfr_add, x(true, kCarryB, -3), x(false, kCarryA, 2)},
      {"cancellation to a subnormal", Add, mpfr_add, x(false, kTop | 1, Extended::MinExponent),
       x(true, kTop, Extended::MinExponent)},
      {"cancellation of many bits", Add, mpfr_add, x(false, kOnes, 40), x(true, kOnes - 1, 40)},
      {"-0 + -0 is -0", Add, mpfr_add, x(true, 0, 0), x(true, 0, 0)},
      {"-0 + +0 is +0", Add, mpfr_add, x(true, 0, 0), x(false, 0, 0)},
      {"+0 + -0 is +0", Add, mpfr_add, x(false, 0, 0), x(true, 0, 0)},
      {"-0 + 3", Add, mpfr_add, x(true, 0, 0), x(false, uint64_t{3} << 62, 1)},
      {"-3 + +0", Add, mpfr_add, x(true, uint64_t{3} << 62, 1), x(false, 0, 0)},
      {"-3 x +0 is -0", Multiply, mpfr_mul, x(true, uint64_t{3} << 62, 1), x(false, 0, 0)},
      {"+0 x -3 is -0", Multiply, mpfr_mul, x(false, 0, 0), x(true, uint64_t{3} << 62, 1)},
      {"+0 / -5 is -0", Divide, mpfr_div, x(false, 0, 0), x(true, uint64_t{5} << 61, 2)},
  };
  // Both mpfr_subnormalize and overflow to infinity go by MPFR's current exponent range, so it is
  // set before the loop.
  testing::UseExtendedRange();
  mpfr_t a, b, expected;
  // 64 bits is the width of the significand, so a normal result is rounded once, at the same
  // place. The variadic list ends at a null pointer, which the cast gives the right type.
  mpfr_inits2(64, a, b, expected, static_cast<mpfr_ptr>(nullptr));
  for (const auto& c : cases) {
    testing::SetExtended(a, c.a);
    testing::SetExtended(b, c.b);
    // The operation's return value tells on which side of the exact result it rounded.
    // mpfr_subnormalize needs that to shorten a subnormal result without the error of rounding
    // twice.
    mpfr_subnormalize(expected, c.mpfrOp(expected, a, b, MPFR_RNDN), MPFR_RNDN);
    const std::optional<Extended> got = c.op(c.a, c.b);
    if (mpfr_inf_p(expected)) {
      EXPECT_FALSE(got.has_value()) << c.name;
    } else {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_TRUE(testing::SameValue(expected, *got))
          << c.name << ": got " << std::hex << got->Significand() << std::dec << "p" << got->Exponent()
          << (got->IsNegative() ? " negative" : "");
    }
  }
  mpfr_clears(a, b, expected, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace
}  // namespace orv
