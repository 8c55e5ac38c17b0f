#pragma once

#include <mpfr.h>
#include <stdint.h>  // before mpfr.h, for its intmax_t functions

#include "extended/extended.h"

namespace orv::testing {

// MPFR set up as the 80-bit extended format: 64-bit precision, exponent range
// from the smallest subnormal (2^-16445) to just below 2^16384. Results must
// pass through mpfr_subnormalize to round like the format's subnormals.
inline void UseExtendedRange() {
  mpfr_set_emin(-16444);
  mpfr_set_emax(16384);
}

inline void SetExtended(mpfr_t out, const Extended& x) {
  mpfr_set_uj_2exp(out, x.Significand(), x.Exponent() - 63, MPFR_RNDN);
  if (x.IsNegative()) mpfr_neg(out, out, MPFR_RNDN);
}

// Whether x equals the MPFR value, the sign of zero included.
inline bool SameValue(mpfr_t expected, const Extended& x) {
  mpfr_t got;
  mpfr_init2(got, 64);
  SetExtended(got, x);
  const bool same = mpfr_equal_p(expected, got) && mpfr_signbit(expected) == mpfr_signbit(got);
  mpfr_clear(got);
  return same;
}

}  // namespace orv::testing
