#include "series/format_real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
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

}  // namespace
}  // namespace orv
