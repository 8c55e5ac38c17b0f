#include "settings/real_number.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ParseRealNumber, Syntax) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"  12,5  ", true}, {"12,5", true}, {"-,5", true}, {",", true},    {"5,", true},  {"+5", true},
      {"1E", true},       {"1e+", true},  {"1E-0003", true}, {"1E4999", false}, {"1E5000", false},
      {"", false},        {"-", false},   {"+-1", false}, {"1,2,3", false}, {"1 2", false}, {"1\t", false},
      {"\t1", false},     {"1.5", false}, {"1E1,5", false}, {"E5", false}, {"1EE5", false}, {"Inf", false},
      {"NaN", false},     {"$10", false}, {"0x10", false}, {"1E+-5", false}, {"12,5%", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRealNumber(c.text, ',').has_value(), c.number) << c.text;
}

// The digits are gathered into M one by one, so a long text overflows the
// extended range even when its exponent would bring the value back into it.
TEST(ParseRealNumber, DigitsBeyondTheExtendedRangeAreNoNumber) {
  const std::string zeros(4940, '0');
  const struct {
    std::string text;
    bool number;
  } cases[] = {
      {"1" + zeros + "E-4940", false},
      {"0,1" + zeros, false},
      {",1" + zeros + "E4999", false},
      {std::string(4940, '0') + "1,5", true},
      {"," + zeros + "1", true},
      {"1" + std::string(4931, '0'), true},
      {"1" + std::string(4932, '0') + ",", true},
      {"1" + std::string(4933, '0'), false},
      {"1" + std::string(4931, '0') + ",0", true},
      {"1" + std::string(4931, '0') + ",00", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRealNumber(c.text, ',').has_value(), c.number) << c.text.size() << " characters";
  }
}

}  // namespace
}  // namespace orv
