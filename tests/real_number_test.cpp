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

}  // namespace
}  // namespace orv
