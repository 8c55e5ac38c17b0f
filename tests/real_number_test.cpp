#include "settings/real_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/random_count.h"

namespace orv {
namespace {

// Calls visit with every text of shortest to longest bytes, each byte one
// of alphabet's.
template <class Visit>
void ForEveryText(std::string_view alphabet, size_t shortest, size_t longest, Visit visit) {
  std::string text;
  std::vector<size_t> at;
  for (size_t n = shortest; n <= longest; ++n) {
    at.assign(n, 0);
    for (;;) {
      text.clear();
      for (const size_t i : at) text += alphabet[i];
      visit(text);
      size_t d = 0;
      while (d < n && ++at[d] == alphabet.size()) at[d++] = 0;
      if (d == n) break;
    }
  }
}

// The decimal text of 2 x n + 1 for the decimal text of n.
std::string TwiceAndOne(const std::string& n) {
  std::string out(n.size() + 1, '0');
  int carry = 1;
  for (size_t i = n.size(); i-- > 0;) {
    const int d = 2 * (n[i] - '0') + carry;
    out[i + 1] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  out[0] = static_cast<char>('0' + carry);
  return out[0] == '0' ? out.substr(1) : out;
}

// Texts where the whole-number reading of the digits meets its end: around
// 2^64 with 19 and 20 digits, the separator anywhere in them, leading zeros,
// odd numbers just above 2^64 that lie halfway between two extended values,
// long digit strings, exponents at and beyond their limits.
std::vector<std::string> HardTexts(std::mt19937_64& rng) {
  std::vector<std::string> digits;
  const auto count = static_cast<uint64_t>(testing::RandomCount(2000));
  for (uint64_t d = 0; d < count; ++d) digits.push_back(std::to_string(UINT64_MAX - d));
  for (uint64_t d = 0; d < count; ++d) {
    // Every 20-digit number within 10,000 of 2^64, and a digit more.
    const std::string head = std::to_string(UINT64_MAX / 10 - 1000 + d);
    digits.push_back(head);
    for (char last = '0'; last <= '9'; ++last) {
      digits.push_back(head + last);
      digits.push_back(head + last + static_cast<char>('0' + rng() % 10));
    }
    digits.push_back(TwiceAndOne(std::to_string(UINT64_MAX - d)));         // ties above 2^64
    digits.push_back(TwiceAndOne(std::to_string((UINT64_MAX >> 1) - d)));  // 2^64 - 2d - 1, exact
    digits.push_back(TwiceAndOne(TwiceAndOne(std::to_string(UINT64_MAX - d))));
    digits.push_back(std::string(static_cast<size_t>(rng() % 30), '0') + std::to_string(rng()));
    digits.push_back(std::to_string(rng()) + std::to_string(rng()) + std::to_string(rng()));
  }
  digits.push_back(std::string(400, '9'));
  digits.push_back("1" + std::string(4931, '0'));  // about 1E4931: still finite
  digits.push_back("1" + std::string(4932, '0'));  // beyond the extended range
  digits.push_back(std::string(4940, '9'));

  const char* exponents[] = {"",          "E",     "E+",     "E-",     "E0",     "E1",     "E-1",
                             "E19",       "E-19",  "E20",    "E-20",   "E4999",  "E-4999", "E+04999",
                             "e-0004999", "E5000", "E-5000", "E4932",  "E-4951", "E-4970", "E308",
                             "E-308",     "E-324", "E4900",  "E-4900", "E-5119", "E-100"};
  std::vector<std::string> texts;
  for (const std::string& d : digits) {
    for (int k = 0; k < 3; ++k) {
      std::string t = d;
      // The separator anywhere among the digits, or none.
      if (k > 0) t.insert(static_cast<size_t>(rng() % (t.size() + 1)), 1, ',');
      if (rng() % 3 == 0) t.insert(0, 1, rng() % 2 ? '-' : '+');
      t += exponents[rng() % std::size(exponents)];
      texts.push_back(t);
    }
  }
  return texts;
}

// Digits, the separator, a sign and an exponent in random lengths and
// places, now and then a character that ends the number early.
std::string RandomText(std::mt19937_64& rng) {
  // With the bytes next to the digits and those whose sums carry.
  static const char kOther[] = " +-Ee.,x/:\x80\xB9\xBA\xFF";
  std::string t;
  if (rng() % 4 == 0) t += rng() % 2 ? '-' : '+';
  const int lengths[] = {1, 3, 5, 7, 8, 9, 12, 15, 18, 19, 20, 21, 25, 40, 80};
  const int digits = static_cast<int>(rng() % static_cast<uint64_t>(lengths[rng() % std::size(lengths)] + 1));
  const int separator = rng() % 3 == 0 ? -1 : static_cast<int>(rng() % static_cast<uint64_t>(digits + 1));
  for (int k = 0; k <= digits; ++k) {
    if (k == separator) t += ',';
    if (k < digits) t += static_cast<char>('0' + (rng() % 4 == 0 ? 9 : rng() % 10));
  }
  if (rng() % 2 == 0) {
    t += rng() % 2 ? 'E' : 'e';
    if (rng() % 2 == 0) t += rng() % 2 ? '-' : '+';
    const uint64_t limits[] = {10, 400, 5200};
    t += std::to_string(rng() % limits[rng() % 3]);
  }
  if (rng() % 50 == 0)
    t.insert(static_cast<size_t>(rng() % (t.size() + 1)), 1, kOther[rng() % (sizeof kOther - 1)]);
  return t;
}

TEST(ParseRealNumber, WholeNumberDigitsGiveTheExtendedStepsValue) {
  std::mt19937_64 rng(0x5EED);
  std::vector<std::string> texts = HardTexts(rng);
  const int randomTexts = testing::RandomCount(ORV_SANITIZED ? 300'000 : 3'000'000);
  for (int i = 0; i < randomTexts; ++i) texts.push_back(RandomText(rng));
  int failures = 0;
  for (const std::string& text : texts) {
    const std::optional<Extended> fast = ParseRealNumber(text, ',');
    const std::optional<Extended> slow = detail::ParseRealNumberSlow(text, ',');
    if (fast != slow && ++failures <= 10) ADD_FAILURE() << text;
  }
  EXPECT_EQ(failures, 0);
}

// The reading of short texts straight to a double against the extended
// value narrowed: texts of the short form, and texts one change away.
TEST(ParseRealNumber, ShortTextsReadStraightToADoubleAlike) {
  std::mt19937_64 rng(0x5407);
  static const char kOther[] = " +-Ee.,x/:0\x80\xB9";
  int shortOnes = 0;
  for (int i = 0; i < testing::RandomCount(1'000'000); ++i) {
    std::string t;
    if (rng() % 3 == 0) t += rng() % 2 ? '-' : '+';
    for (int n = static_cast<int>(rng() % 10); n > 0; --n) t += static_cast<char>('0' + rng() % 10);
    if (rng() % 4 != 0) t += ',';
    for (int n = static_cast<int>(rng() % 10); n > 0; --n) t += static_cast<char>('0' + rng() % 10);
    if (rng() % 8 == 0)
      t.insert(static_cast<size_t>(rng() % (t.size() + 1)), 1, kOther[rng() % (sizeof kOther - 1)]);
    double value = 0;
    const bool isShort = ReadShortRealNumber(t, ',', value);
    if (!isShort) continue;
    ++shortOnes;
    const std::optional<Extended> expected = ParseRealNumber(t, ',');
    ASSERT_TRUE(expected.has_value()) << t;
    const double narrowed = *expected->ToDouble();
    ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(narrowed)) << t;
  }
  EXPECT_GT(shortOnes, testing::RandomCount(1'000'000) / 3);
  double value = 0;
  for (const char* text : {"", "-", ",", "12345678,1", "1,12345678", " 1,5", "1,5 ", "1E5", "1,5,5"}) {
    const bool isShort = ReadShortRealNumber(text, ',', value);
    const std::optional<Extended> parsed = ParseRealNumber(text, ',');
    EXPECT_TRUE(!isShort ||
                (parsed && std::bit_cast<uint64_t>(*parsed->ToDouble()) == std::bit_cast<uint64_t>(value)))
        << text;
  }
  EXPECT_FALSE(ReadShortRealNumber("12345678,1", ',', value));
  EXPECT_TRUE(ReadShortRealNumber("-0,00", ',', value));
  EXPECT_TRUE(std::signbit(value));
}

// Every text of up to five bytes (four under an emulator) of digits, both
// separators, signs, blanks and bytes next to the digits and to "," in
// code, against the reading done digit by digit: the short reading must
// take every such text of the short form and give its value, and refuse
// every other.
TEST(ParseRealNumber, EveryTextOfFiveBytesReadShortAsDigitByDigit) {
  static const char kBytes[] = "0159,.-+ E/:\xB9";
  const size_t longest = ORV_RANDOM_COUNT_DIVISOR > 1 ? 4 : 5;
  int failures = 0, read = 0;
  std::string text;
  const auto check = [&] {
    double value = 0;
    const bool isShort = ReadShortRealNumber(text, ',', value);
    const std::optional<Extended> slow = detail::ParseRealNumberSlow(text, ',');
    // The short form: a sign, then digits with at most one ",", at least
    // one byte.
    const size_t body = text.find_first_not_of("+-") == 0 || text.empty() ? 0 : 1;
    const std::string rest = text.substr(std::min(body, text.size()));
    const bool shortForm = (text.size() < 2 || text.find_first_of("+-", 1) == std::string::npos) &&
                           !rest.empty() && rest.find_first_not_of("0123456789,") == std::string::npos &&
                           std::count(rest.begin(), rest.end(), ',') <= 1;
    if (isShort) ++read;
    if (isShort != shortForm || (isShort && (!slow || std::bit_cast<uint64_t>(value) !=
                                                          std::bit_cast<uint64_t>(*slow->ToDouble())))) {
      if (++failures <= 10) ADD_FAILURE() << ::testing::PrintToString(text);
    }
  };
  ForEveryText(kBytes, 0, longest, [&](const std::string& each) {
    text = each;
    check();
  });
  EXPECT_EQ(failures, 0);
  EXPECT_GT(read, 500);  // 935 texts of up to four bytes are of the short form
}

// The reading of a text from one word, against ReadShortRealNumber of the
// text: every text of up to five bytes (four under an emulator) of
// digits, separators, signs and other bytes, and texts of six to eight
// digits and a separator, each with any bytes past it in the word, and
// with separators that are signs. What the word's reading takes,
// ReadShortRealNumber takes alike; what it leaves, only a text that starts
// with a sign or one of a separator that is a sign.
TEST(ParseRealNumber, AWordReadsAsTheShortReadingOfItsText) {
  static const char kBytes[] = "0159,-+ E\xB9";
  const size_t longest = ORV_RANDOM_COUNT_DIVISOR > 1 ? 4 : 5;
  std::mt19937_64 rng(0x8282);
  int failures = 0, read = 0;
  const auto check = [&](const std::string& text, char separator) {
    uint64_t word = rng();
    std::memcpy(&word, text.data(), text.size());
    word = base::AsLittle(word);
    double byWord = 0, byText = 0;
    const bool wordRead = ReadWordRealNumber(word, text.size(), separator, byWord);
    const bool textRead = ReadShortRealNumber(text, separator, byText);
    const bool left = text[0] == '-' || text[0] == '+' || separator == '-' || separator == '+';
    read += wordRead;
    if ((wordRead ? !textRead || std::bit_cast<uint64_t>(byWord) != std::bit_cast<uint64_t>(byText)
                  : textRead && !left) &&
        ++failures <= 10)
      ADD_FAILURE() << ::testing::PrintToString(text) << " with " << separator;
  };
  ForEveryText(kBytes, 1, longest, [&](const std::string& text) {
    for (const char separator : {',', '.', '-', '+'}) check(text, separator);
  });
  EXPECT_GT(read, 900);  // 993 of the texts of up to four bytes alone are read from the word
  std::string text;
  for (int i = 0; i < testing::RandomCount(200'000); ++i) {
    text.assign(static_cast<size_t>(6 + rng() % 3), '0');
    for (char& c : text) c = static_cast<char>('0' + rng() % 10);
    if (rng() % 4 != 0) text[static_cast<size_t>(rng() % text.size())] = ',';
    check(text, ',');
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(read, testing::RandomCount(200'000) / 2);
}

// Texts of six to nine bytes after the sign, at random, with a digit or two
// changed to bytes that are none: the short reading, where it takes them,
// against the reading done digit by digit.
TEST(ParseRealNumber, TextsOfAboutEightBytesReadShortAsDigitByDigit) {
  std::mt19937_64 rng(0x80704);
  static const char kOther[] = ",.-+ E/:\x80\xB9\x2D\x2C";
  int failures = 0, read = 0;
  for (int i = 0; i < testing::RandomCount(1'000'000); ++i) {
    std::string text;
    if (rng() % 3 == 0) text += rng() % 2 ? '-' : '+';
    const auto length = static_cast<size_t>(6 + rng() % 4);
    std::string body;
    for (size_t j = 0; j < length; ++j) body += static_cast<char>('0' + rng() % 10);
    if (rng() % 4 != 0) body[static_cast<size_t>(rng() % length)] = ',';
    if (rng() % 6 == 0) body[static_cast<size_t>(rng() % length)] = kOther[rng() % (sizeof kOther - 1)];
    text += body;
    double value = 0;
    if (!ReadShortRealNumber(text, ',', value)) continue;
    ++read;
    const std::optional<Extended> slow = detail::ParseRealNumberSlow(text, ',');
    if ((!slow || std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(*slow->ToDouble())) &&
        ++failures <= 10)
      ADD_FAILURE() << text;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(read, testing::RandomCount(1'000'000) / 3);
}

// Every digit string in runs at both ends of the short form's range, at
// each count of fraction digits, against the reading done digit by digit:
// the runs hold ties of both roundings, to the extended value and to the
// double.
TEST(ParseRealNumber, ShortTextsInRunsReadAsDigitByDigit) {
  int failures = 0;
  for (int k = 0; k <= 7; ++k) {
    uint64_t limit = 10'000'000;
    for (int i = 0; i < k; ++i) limit *= 10;
    for (const uint64_t first : {uint64_t{0}, limit / 3, limit - 40'000}) {
      for (uint64_t n = first; n < first + 40'000; ++n) {
        std::string text = std::to_string(n);
        if (k > 0) {
          if (text.size() <= static_cast<size_t>(k))
            text.insert(0, static_cast<size_t>(k) + 1 - text.size(), '0');
          text.insert(text.size() - static_cast<size_t>(k), 1, ',');
        }
        double value = 0;
        const std::optional<Extended> slow = detail::ParseRealNumberSlow(text, ',');
        if ((!ReadShortRealNumber(text, ',', value) || !slow ||
             std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(*slow->ToDouble())) &&
            ++failures <= 10)
          ADD_FAILURE() << text;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Every number a word holds at each count of fraction digits, 1 to 7:
// every whole number below 10^7 as its digits, the separator among them
// and, where the digits are fewer, zeros before them, the whole part empty
// for every second one; and whole numbers below 10^8 in steps, without a
// separator, a third of them signed. The word's reading, by one division
// of doubles for up to four fraction digits and by the extended steps for
// more, against the extended reading.
TEST(ParseRealNumber, EveryNumberOfAWordReadsAsTheExtendedSteps) {
  int failures = 0;
  size_t read = 0;
  const auto check = [&](std::string_view text) {
    double value = 0;
    const bool isShort = ReadShortRealNumber(text, ',', value);
    const std::optional<Extended> expected = ParseRealNumber(text, ',');
    ++read;
    if ((!isShort || !expected ||
         std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(*expected->ToDouble())) &&
        ++failures <= 10)
      ADD_FAILURE() << text;
  };
  char text[16];
  const uint32_t step = ORV_RANDOM_COUNT_DIVISOR;  // every number natively
  for (size_t k = 1; k <= 7; ++k) {
    for (uint32_t n = 0; n < 10'000'000; n += step) {
      char digits[8];
      const size_t count = static_cast<size_t>(std::to_chars(digits, digits + 8, n).ptr - digits);
      // The digits right-aligned in k + 1 places, or k where every second one has no whole part.
      const size_t places = std::max(count, n % 2 == 0 ? k + 1 : k);
      char* t = text;
      if (n % 3 == 0) *t++ = '-';
      std::memset(t, '0', places - count);
      std::memcpy(t + places - count, digits, count);
      std::memmove(t + places - k + 1, t + places - k, k);
      t[places - k] = ',';
      if (places + 1 <= 8) check(std::string_view(text, static_cast<size_t>(t - text) + places + 1));
    }
  }
  for (uint32_t n = 0; n < 100'000'000; n += 7 * step) {
    char* t = text;
    if (n % 3 == 0) *t++ = '+';
    check(std::string_view(text, static_cast<size_t>(std::to_chars(t, t + 8, n).ptr - text)));
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(read, 60'000'000u / ORV_RANDOM_COUNT_DIVISOR);
}

TEST(ParseRealNumber, Syntax) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"  12,5  ", true}, {"12,5", true},   {"-,5", true},    {",", true},       {"5,", true},
      {"+5", true},       {"1E", true},     {"1e+", true},    {"1E-0003", true}, {"1E4999", false},
      {"1E5000", false},  {"", false},      {"-", false},     {"+-1", false},    {"1,2,3", false},
      {"1 2", false},     {"1\t", false},   {"\t1", false},   {"1.5", false},    {"1E1,5", false},
      {"E5", false},      {"1EE5", false},  {"Inf", false},   {"NaN", false},    {"$10", false},
      {"0x10", false},    {"1E+-5", false}, {"12,5%", false},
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
