/*
 * Checks ParseRealNumber on random decimal texts against an MPFR reference, both on whether there
 * is a value and on the value itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "settings/real_number.h"
#include "support/mpfr_number_steps.h"
#include "support/random_count.h"

namespace orv {
namespace {

TEST(ParseRealNumber, FollowsTheValueStepsExactly) {
  testing::NumberSteps reference;
  std::mt19937_64 rng(0xDEC1);
  int failures = 0;
  for (int i = 0; i < testing::RandomCount(200'000) && failures < 10; ++i) {
    std::string integer, fraction;
    for (int k = static_cast<int>(rng() % 24); k > 0; --k) integer += static_cast<char>('0' + rng() % 10);
    for (int k = static_cast<int>(rng() % 24); k > 0; --k) fraction += static_cast<char>('0' + rng() % 10);
    // Without this the reference could be handed an empty digit string.
    if (integer.empty() && fraction.empty()) integer = "7";
    const bool negative = rng() % 2;
    long exponent;
    switch (rng() % 4) {
      case 0:
        exponent = static_cast<long>(rng() % 700) - 350;
        break;
      case 1:
        exponent = static_cast<long>(rng() % 60) - 30;
        break;
      case 2:
        exponent = static_cast<long>(rng() % 9998) - 4999;
        break;
      // 4900 to 4999 with either sign, around the ends of the extended range, where the digits
      // decide whether the value still fits.
      default:
        exponent = (rng() % 2 ? 1 : -1) * (4900 + static_cast<long>(rng() % 100));
        break;
    }
    const std::string text =
        std::string(negative ? "-" : "") + integer + "." + fraction + "E" + std::to_string(exponent);
    const std::optional<Extended> got = ParseRealNumber(text, '.');
    // The reference takes all digits as one whole number, so the fraction's length comes off the
    // exponent: 12.345E3 becomes 12345 with exponent 0.
    const bool finite =
        reference.Value(integer + fraction, exponent - static_cast<long>(fraction.size()), negative);
    // Differing outcomes fail first, so *got is read only when it holds a value.
    if (got.has_value() != finite || (finite && !testing::SameValue(reference.m_, *got))) {
      ++failures;
      ADD_FAILURE() << text;
    }
  }
}

}  // namespace
}  // namespace orv
