#include <gtest/gtest.h>
#include <mpfr.h>
#include <stdint.h>  // before mpfr.h, for its intmax_t functions

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "series/format_real.h"
#include "support/random_count.h"

namespace orv {
namespace {

// The same steps, written independently on MPFR: every product and quotient
// rounded to 64 bits, the powers of ten rounded by MPFR, the digits and the
// carry handled as text.
class Reference {
 public:
  Reference() { mpfr_inits2(64, a_, p_, t_, static_cast<mpfr_ptr>(nullptr)); }
  ~Reference() { mpfr_clears(a_, p_, t_, static_cast<mpfr_ptr>(nullptr)); }

  std::string Format(double value) {
    mpfr_set_d(a_, value, MPFR_RNDN);
    const bool negative = std::signbit(value);
    mpfr_abs(a_, a_, MPFR_RNDN);
    long exponent = 0;
    while (!mpfr_zero_p(a_)) {
      const long b = mpfr_get_exp(a_) - 1;
      const long k = static_cast<long>(std::floor(static_cast<double>(b) * 19728.0 / 65536.0));
      if (k == 0) break;
      Scale(-k);
      exponent += k;
    }
    Power(17);
    mpfr_mul(t_, a_, p_, MPFR_RNDN);
    mpfr_rint(t_, t_, MPFR_RNDN);
    char d[20];
    std::snprintf(d, sizeof d, "%019ju", static_cast<uintmax_t>(mpfr_get_uj(t_, MPFR_RNDN)));
    if (d[16] >= '5') {
      for (int i = 15;; --i) {
        if (++d[i] <= '9') break;
        d[i] = '0';
      }
    }
    const char* shown = d + 1;
    if (d[0] == '1') {
      shown = d;
      ++exponent;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%c%c.%.14sE%c%04ld", negative ? '-' : ' ', shown[0], shown + 1,
                  exponent < 0 ? '-' : '+', std::labs(exponent));
    return text;
  }

 private:
  void Power(long k) { mpfr_ui_pow_ui(p_, 10, static_cast<unsigned long>(k), MPFR_RNDN); }

  void Scale(long n) {
    const long m = std::labs(n);
    for (long factor : {m % 32, 32 * (m / 32)}) {
      if (factor == 0) continue;
      Power(factor);
      if (n < 0)
        mpfr_div(a_, a_, p_, MPFR_RNDN);
      else
        mpfr_mul(a_, a_, p_, MPFR_RNDN);
    }
  }

  mpfr_t a_, p_, t_;
};

double FromBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(FormatSeriesReal, MatchesAnIndependentReferenceOverMillionsOfValues) {
  Reference reference;
  std::mt19937_64 rng(0x5E41E5);
  std::uniform_int_distribution<int> decimal_exponent(-323, 308);
  int checked = 0, failures = 0;
  auto check = [&](double v) {
    if (!std::isfinite(v)) return;
    ++checked;
    const std::string expected = reference.Format(v);
    const std::string got = FormatSeriesReal(v);
    if (got != expected && ++failures <= 10) {
      ADD_FAILURE() << std::hexfloat << v << ": " << got << " expected " << expected;
    }
  };
  char text[64];
  for (int i = 0; i < testing::RandomCount(600'000); ++i) {
    // Any bit pattern: every exponent, subnormals, both signs.
    check(FromBits(rng()));
    // Next to a power of ten.
    const double power = std::pow(10.0, decimal_exponent(rng));
    double near = power;
    for (int step = static_cast<int>(rng() % 4); step > 0; --step) near = std::nextafter(near, 0.0);
    check(near);
    check(std::nextafter(power, HUGE_VAL));
    // Next to a tie where the digits are cut: a 5 as the 16th significant
    // digit, or as the 17th for values that scale to 10 or more.
    if (i % 2) {
      std::snprintf(text, sizeof text, "%u.%014llu5e%d", 1 + static_cast<unsigned>(rng() % 9),
                    static_cast<unsigned long long>(rng() % 100'000'000'000'000ULL), decimal_exponent(rng));
    } else {
      std::snprintf(text, sizeof text, "1%u.%014llu5e%d", static_cast<unsigned>(rng() % 6),
                    static_cast<unsigned long long>(rng() % 100'000'000'000'000ULL), decimal_exponent(rng));
    }
    const double tie = std::strtod(text, nullptr);
    check(tie);
    check(std::nextafter(tie, 0.0));
  }
  EXPECT_GT(checked, testing::RandomCount(2'500'000));
}

}  // namespace
}  // namespace orv
