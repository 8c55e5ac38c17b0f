#pragma once

#include <string>

#include "support/mpfr_extended.h"

namespace orv::testing {

// The value steps of a number text on MPFR: each product, sum and quotient
// rounded to 64 bits like the extended format, powers of ten rounded by MPFR.
class NumberSteps {
 public:
  NumberSteps() {
    UseExtendedRange();
    mpfr_inits2(64, m_, p_, static_cast<mpfr_ptr>(nullptr));
  }
  ~NumberSteps() { mpfr_clears(m_, p_, static_cast<mpfr_ptr>(nullptr)); }
  NumberSteps(const NumberSteps&) = delete;
  NumberSteps& operator=(const NumberSteps&) = delete;

  // The digits (integer then fraction) scaled by 10^n; false when a step
  // leaves the extended range.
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

  // The result of the last Value.
  mpfr_t m_;

 private:
  mpfr_t p_;
};

}  // namespace orv::testing
