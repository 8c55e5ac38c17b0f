#include "series/format_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace orv {
namespace {

TEST(FormatSeriesReal, WorkedValues) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, " 0.00000000000000E+0000"},
      {-0.0, "-0.00000000000000E+0000"},
      {1.0, " 1.00000000000000E+0000"},
      {-1.0, "-1.00000000000000E+0000"},
      {0.5, " 5.00000000000000E-0001"},
      {0.1, " 1.00000000000000E-0001"},
      {0.001, " 1.00000000000000E-0003"},
      {12.34, " 1.23400000000000E+0001"},
      {1234.56, " 1.23456000000000E+0003"},
      {3.141592653589793, " 3.14159265358979E+0000"},
      {-2147483648.0, "-2.14748364800000E+0009"},
      {999999.9999999999, " 1.00000000000000E+0006"},
      {9.999999999999998, " 1.00000000000000E+0001"},
      {15.999999999999998, " 1.60000000000000E+0001"},
      {12345.678901234567, " 1.23456789012345E+0004"},
      {123456789012345678.0, " 1.23456789012345E+0017"},
      {1e-300, " 1.00000000000000E-0300"},
      {1e300, " 1.00000000000000E+0300"},
      {1.7976931348623157e308, " 1.79769313486232E+0308"},
      {2.2250738585072014e-308, " 2.22507385850720E-0308"},
      {4.9406564584124654e-324, " 4.94065645841247E-0324"},
      {std::numeric_limits<double>::quiet_NaN(), "                    Nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "                    Nan"},
      {std::numeric_limits<double>::infinity(), "                   +Inf"},
      {-std::numeric_limits<double>::infinity(), "                   -Inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSeriesReal(c.value), c.text) << std::hexfloat << c.value;
  }
}

// The short path of the common values gives the very text of the steps of
// extended arithmetic: on values of two decimals as bookkeepers write them,
// on random values of every magnitude the short path takes and around it,
// and on values next to where the kept digits change, which it must pass
// to the extended steps.
TEST(FormatSeriesReal, ShortPathMatchesTheExtendedSteps) {
  size_t compared = 0;
  const auto expectSame = [&](double value) {
    char fast[kSeriesRealWidth], exact[kSeriesRealWidth];
    FormatSeriesRealAt(value, fast);
    detail::FormatSeriesRealExact(value, exact);
    ASSERT_EQ(std::string(fast, kSeriesRealWidth), std::string(exact, kSeriesRealWidth))
        << std::hexfloat << value;
    ++compared;
  };
  for (int64_t cents = 0; cents < 2'000'000; ++cents) {
    expectSame(static_cast<double>(cents) / 100);
    expectSame(-static_cast<double>(cents * 37 + 1'000'000'000) / 100);
  }
  std::mt19937_64 random(30);
  for (int i = 0; i < 1'000'000; ++i) {
    const uint64_t biased = 1023 + random() % 64;  // 2^0 to 2^63, past both ends of the short path
    expectSame(std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFu) | biased << 52));
  }
  // The digits d0..d16 of the nineteen with d16 = 5, at every decimal
  // scale, d0 0 or 1 (fifteen digits and a 5, or a 1, fifteen digits and
  // a 5): the doubles nearest to them, and their neighbours.
  for (int i = 0; i < 200'000; ++i) {
    const uint64_t digits = i % 2 == 0
                                ? (1'000'000'000'000'000 + random() % 9'000'000'000'000'000) / 10 * 10 + 5
                                : (10'000'000'000'000'000 + random() % 6'000'000'000'000'000) / 10 * 10 + 5;
    const int scale = static_cast<int>(random() % 20) - 14;
    const std::string text = std::to_string(digits) + "e" + std::to_string(scale);
    const double nearest = std::strtod(text.c_str(), nullptr);
    for (double value = std::nextafter(std::nextafter(nearest, 0.0), 0.0), step = 0; step < 5;
         value = std::nextafter(value, HUGE_VAL), ++step)
      expectSame(value);
  }
  EXPECT_EQ(compared, 4'000'000u + 1'000'000u + 1'000'000u);
}

}  // namespace
}  // namespace orv
