#include "settings/real_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "support/mpfr_extended.h"
#include "support/random_count.h"

namespace orv {
namespace {

// The value steps of a number text on MPFR: each product, sum and quotient
// rounded to 64 bits like the extended format, powers of ten rounded by MPFR.
class Reference {
 public:
  Reference() {
    testing::UseExtendedRange();
    mpfr_inits2(64, m_, p_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Reference() { mpfr_clears(m_, p_, static_cast<mpfr_ptr>(nullptr)); }

  // False when a step leaves the extended range.
  bool Value(const std::string& digits, long n, bool negative) {
    mpfr_set_ui(m_, 0, MPFR_RNDN);
    for (char d : digits) {
      mpfr_mul_ui(m_, m_, 10, MPFR_RNDN);
      mpfr_add_ui(m_, m_, static_cast<unsigned long>(d - '0'), MPFR_RNDN);
      if (mpfr_inf_p(m_)) return false;
    }
    const long m = n < 0 ? -n : n;
    if (n < 0 && m >= 5120) {
      mpfr_set_ui(m_, 0, MPFR_RNDN);
    } else {
      const long factors[] = {m % 32, 32 * ((m / 32) % 16), 512 * (m / 512)};
      for (int i = 0; i < 3; ++i) {
        if (i > 0 && factors[i] == 0) continue;
        mpfr_ui_pow_ui(p_, 10, static_cast<unsigned long>(factors[i]), MPFR_RNDN);
        const int inexact = n < 0 ? mpfr_div(m_, m_, p_, MPFR_RNDN) : mpfr_mul(m_, m_, p_, MPFR_RNDN);
        mpfr_subnormalize(m_, inexact, MPFR_RNDN);
        if (mpfr_inf_p(m_)) return false;
      }
    }
    if (negative) mpfr_neg(m_, m_, MPFR_RNDN);
    return true;
  }

  mpfr_t m_, p_;
};

TEST(ParseRealNumber, FollowsTheValueStepsExactly) {
  Reference reference;
  std::mt19937_64 rng(0xDEC1);
  int failures = 0;
  for (int i = 0; i < testing::RandomCount(200'000) && failures < 10; ++i) {
    std::string integer, fraction;
    for (int k = static_cast<int>(rng() % 24); k > 0; --k) integer += static_cast<char>('0' + rng() % 10);
    for (int k = static_cast<int>(rng() % 24); k > 0; --k) fraction += static_cast<char>('0' + rng() % 10);
    if (integer.empty() && fraction.empty()) integer = "7";
    const bool negative = rng() % 2;
    long exponent;
    switch (rng() % 4) {
      case 0: exponent = static_cast<long>(rng() % 700) - 350; break;
      case 1: exponent = static_cast<long>(rng() % 60) - 30; break;
      case 2: exponent = static_cast<long>(rng() % 9998) - 4999; break;
      default: exponent = (rng() % 2 ? 1 : -1) * (4900 + static_cast<long>(rng() % 100)); break;
    }
    const std::string text = std::string(negative ? "-" : "") + integer + "." + fraction + "E" + std::to_string(exponent);
    const std::optional<Extended> got = ParseRealNumber(text, '.');
    const bool finite = reference.Value(integer + fraction, exponent - static_cast<long>(fraction.size()), negative);
    if (got.has_value() != finite || (finite && !testing::SameValue(reference.m_, *got))) {
      ++failures;
      ADD_FAILURE() << text;
    }
  }
}

}  // namespace
}  // namespace orv
