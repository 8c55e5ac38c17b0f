#include "series/digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/random_count.h"

namespace orv {
namespace {

constexpr uint64_t kSixteenPlaces = 1'000'000'000'000'000;

// Fifteen digits and the point the plain way, from the decimal text.
std::string FifteenDigitsByText(uint64_t value) {
  std::string digits = std::to_string(value);
  if (value < kSixteenPlaces) digits.insert(0, 15 - digits.size(), '0');
  return digits.substr(0, 1) + "." + digits.substr(1, 14);
}

// The values where a digit of the fractions' products comes closest to
// changing: the rest below the first digit just under, at and just over a
// multiple of each power of ten, at both numbers of places and at both
// ends of the range.
std::vector<uint64_t> ValuesNextToChanges(std::mt19937_64& rng) {
  std::vector<uint64_t> values;
  for (uint64_t v = 0; v < 1000; ++v) {
    for (const uint64_t at : {uint64_t{0}, kSixteenPlaces / 10, kSixteenPlaces, 2 * kSixteenPlaces})
      if (at + v >= 1000) values.push_back(at + v - 1000);
  }
  for (uint64_t power = 1; power <= kSixteenPlaces; power *= 10) {
    for (int i = 0; i < testing::RandomCount(20'000); ++i) {
      const uint64_t multiple = (rng() % (2 * kSixteenPlaces / power)) * power;
      for (const uint64_t v : {multiple - 1, multiple, multiple + 1, multiple + 2})
        if (v < 2 * kSixteenPlaces) values.push_back(v);
    }
  }
  return values;
}

// Every value of fifteen and of sixteen places next to where its digits
// change, and values drawn across the whole range: the digits of the
// fraction's products against those of the decimal text, so that a product
// off by one unit in any pair shows.
TEST(WriteFifteenDigitsWithPoint, GivesTheDigitsOfTheDecimalText) {
  std::mt19937_64 rng(15);
  std::vector<uint64_t> values = ValuesNextToChanges(rng);
  for (int i = 0; i < testing::RandomCount(2'000'000); ++i) values.push_back(rng() % (2 * kSixteenPlaces));
  int failures = 0;
  for (const uint64_t value : values) {
    char out[16];
    const bool sixteen = WriteFifteenDigitsWithPoint(out, value);
    if ((std::string(out, 16) != FifteenDigitsByText(value) || sixteen != (value >= kSixteenPlaces)) &&
        ++failures <= 10)
      ADD_FAILURE() << value << ": " << std::string(out, 16);
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(values.size(), 2'000'000u / ORV_RANDOM_COUNT_DIVISOR);
}

}  // namespace
}  // namespace orv
