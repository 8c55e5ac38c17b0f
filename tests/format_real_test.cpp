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
  // The doubles nearest to a text of digits and an exponent, and their
  // neighbours.
  const auto expectSameAround = [&](uint64_t digits, int scale) {
    const std::string text = std::to_string(digits) + "e" + std::to_string(scale);
    const double nearest = std::strtod(text.c_str(), nullptr);
    for (double value = std::nextafter(std::nextafter(nearest, 0.0), 0.0), step = 0; step < 5;
         value = std::nextafter(value, HUGE_VAL), ++step)
      expectSame(value);
  };
  // The digits d0..d16 of the nineteen with d16 = 5, at every decimal
  // scale, d0 0 or 1 (fifteen digits and a 5, or a 1, fifteen digits and
  // a 5); and as many where the digits before the 5 are a few, then zeros
  // or nines, where the short path takes the digits after the few as zeros.
  for (int i = 0; i < 400'000; ++i) {
    uint64_t digits = i % 2 == 0 ? (1'000'000'000'000'000 + random() % 9'000'000'000'000'000) / 10 * 10 + 5
                                 : (10'000'000'000'000'000 + random() % 6'000'000'000'000'000) / 10 * 10 + 5;
    if (i % 4 >= 2) {
      uint64_t unit = 100;
      for (uint64_t places = random() % 14; places > 0; --places) unit *= 10;
      digits = digits / unit * unit + (i % 8 >= 4 ? 5 : 0 - 5);
    }
    expectSameAround(digits, static_cast<int>(random() % 20) - 14);
  }
  // Where the text gains its sixteenth place, at 10 times a power of ten,
  // and where the short path ends, just below 16 times one.
  for (int scale = 0; scale <= 16; ++scale) {
    for (const uint64_t digits :
         {uint64_t{9'999'999'999'999'999}, uint64_t{99'999'999'999'999'995}, uint64_t{99'999'999'999'999'994},
          uint64_t{99'999'999'999'999'996}, uint64_t{1'600'000'000'000'000}, uint64_t{15'999'999'999'999'995},
          uint64_t{15'999'999'999'999'999}})
      expectSameAround(digits, scale - 16);
  }
  EXPECT_EQ(compared, 4'000'000u + 1'000'000u + 2'000'000u + 17u * 7u * 5u);
}

// What the short path leaves to the extended steps: values outside 16 to
// 2^53, those at 16 times a power of ten, where it cannot tell which of
// the extended steps they take, and digits too near a change.
TEST(FormatSeriesReal, ShortPathLeavesWhatItCannotTell) {
  for (const double value : {15.999, 9'007'199'254'740'992.0, std::numeric_limits<double>::infinity(),
                             16'000.0, -16'000'000.0, 0x1.531bb8f516662p+11, 0x1.26741cd4f32b4p+11}) {
    char text[kSeriesRealWidth];
    EXPECT_FALSE(detail::FormatSeriesRealShort(value, text)) << std::hexfloat << value;
  }
}

// The short path is what keeps the export fast: amounts of two decimals
// from 16 on, with up to fifteen digits, all take it, and its text is the
// extended steps' text.
TEST(FormatSeriesReal, ShortPathTakesAmountsOfTwoDecimals) {
  std::mt19937_64 random(31);
  int taken = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const uint64_t below = i % 2 == 0 ? 10'000'000 : 1'000'000'000'000'000;  // seven or fifteen digits
    const int64_t cents = static_cast<int64_t>(1'600 + random() % (below - 1'600));
    const double value = static_cast<double>(i % 4 < 2 ? cents : -cents) / 100;
    char fast[kSeriesRealWidth], exact[kSeriesRealWidth];
    ASSERT_TRUE(detail::FormatSeriesRealShort(value, fast)) << std::hexfloat << value;
    detail::FormatSeriesRealExact(value, exact);
    ASSERT_EQ(std::string(fast, kSeriesRealWidth), std::string(exact, kSeriesRealWidth))
        << std::hexfloat << value;
    ++taken;
  }
  EXPECT_EQ(taken, 1'000'000);
}

}  // namespace
}  // namespace orv
