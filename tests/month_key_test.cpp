/*
 * Checks how a month key steps to the next month and how text converts to a 32-bit integer. Tables
 * with worked results pin NextMonthKey and ParseWholeNumber, including the text a failed
 * conversion names. The other steppers are then held against NextMonthKeyByRules, the reference
 * for every key of six digits and for random odd ones. Both sides go through Outcome, so a failure
 * has to agree in its message just as a result does in its key.
 */
#include "export/month_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "failure/failure.h"
#include "support/random_count.h"

namespace orv {
namespace {

// The first four characters are the year and the next two the month; what follows is ignored, so
// 200312xyz steps as 200312. A month of 12 or more carries: 200399 gives 200401. The year is
// written without padding, so 000101 gives 102, while a month below ten gets its zero. In 20O3AB
// neither part converts and the failure names the year, so the year is converted first.
TEST(NextMonthKey, WorkedExamples) {
  const struct {
    const char* key;
    const char* next;     // nullptr when the step fails
    const char* failing;  // the text the failure names
  } cases[] = {
      {"200312", "200401", nullptr},
      {"200401", "200402", nullptr},
      {"200409", "200410", nullptr},
      {"200411", "200412", nullptr},
      {"200400", "200401", nullptr},
      {"200413", "200501", nullptr},
      {"200399", "200401", nullptr},
      {"2003-1", "200300", nullptr},
      {"2003-5", "2003-4", nullptr},
      {"2003$A", "200311", nullptr},
      {"20035", "200306", nullptr},
      {"2003 5", "200306", nullptr},
      {"200312xyz", "200401", nullptr},
      {"999912", "1000001", nullptr},
      {"1000001", "100001", nullptr},
      {"099912", "100001", nullptr},
      {"000101", "102", nullptr},
      {"2004x1", "200402", nullptr},
      {"102", nullptr, ""},
      {"2003", nullptr, ""},
      {"", nullptr, ""},
      {"2003AB", nullptr, "AB"},
      {"20O301", nullptr, "20O3"},
      {"20035 ", nullptr, "5 "},
      {"2004xg", nullptr, "xg"},
      {"20O3AB", nullptr, "20O3"},
  };
  for (const auto& c : cases) {
    if (c.next != nullptr) {
      EXPECT_EQ(NextMonthKey(c.key), c.next) << c.key;
      continue;
    }
    try {
      NextMonthKey(c.key);
      ADD_FAILURE() << c.key << " stepped";
    } catch (const EConvertError& e) {
      // The ü is the single byte FC, not UTF-8. The l after it is no hexadecimal digit and so ends
      // the escape.
      EXPECT_EQ(e.Message(), std::string("'") + c.failing + "' ist kein g\xFCltiger Integerwert") << c.key;
    }
  }
}

// The step's outcome as text: the next key, or the failure's message.
template <class Step>
std::string Outcome(Step step) {
  // The prefix keeps a failure apart from a key, so a stepper that throws cannot match one that
  // returns.
  try {
    return step();
  } catch (const EConvertError& e) {
    return "failure: " + e.Message();
  }
}

// An ASSERT here leaves this helper and not the calling loop, so the remaining keys are still
// checked after a mismatch.
void ExpectStepInPlaceByRules(const std::string& key) {
  const std::string byRules = Outcome([&] { return NextMonthKeyByRules(key); });
  const std::string inPlace = Outcome([&] {
    std::string stepped = key;
    StepMonthKey(stepped);
    return stepped;
  });
  ASSERT_EQ(inPlace, byRules) << "'" << key << "'";
  ASSERT_EQ(Outcome([&] { return NextMonthKey(key); }), byRules) << "'" << key << "'";
}

TEST(StepMonthKey, SteppedInPlaceAsByRulesForEverySixDigitKey) {
  char key[7] = {};
  for (int n = 0; n < 1'000'000; ++n) {
    // Fills from the last digit back, so small numbers keep their leading zeros: 42 becomes
    // 000042. The seventh byte stays zero and ends the string.
    for (int i = 5, rest = n; i >= 0; --i, rest /= 10) key[i] = static_cast<char>('0' + rest % 10);
    ExpectStepInPlaceByRules(key);
    // Into a buffer of its own: the same key, or the buffer untouched.
    char out[7] = "------";
    std::string inPlace = key;
    const bool stepped = StepRegularMonthKey(inPlace.data(), inPlace.size());
    // The dashes show a stepper that declines a key but has already written part of it.
    ASSERT_EQ(StepRegularMonthKeyInto(key, out), stepped) << key;
    ASSERT_EQ(std::string(out), stepped ? inPlace : "------") << key;
    // A key the step wrote steps on as any key does, by its last digit
    // where it can.
    if (stepped) {
      // The key comes from out because StepSteppedMonthKeyInto is meant for keys a step has
      // written. Both buffers start alike, so they also match when neither call steps.
      char next[7] = "------";
      char steppedOn[7] = "------";
      ASSERT_EQ(StepSteppedMonthKeyInto(out, next), StepRegularMonthKeyInto(out, steppedOn)) << out;
      ASSERT_STREQ(next, steppedOn) << out;
    }
  }
}

TEST(StepMonthKey, SteppedAsByRulesForOddKeys) {
  // Signs, blanks, hexadecimal prefixes and digits, short and long keys,
  // and six-digit keys with one character changed.
  const std::string alphabet = "0123456789 +-$xXaAfFgG\t";
  // The fixed seed gives the same keys on each run, so a failure can be repeated.
  std::mt19937 random(20260101);
  for (int i = 0; i < testing::RandomCount(60'000); ++i) {
    std::string key;
    if (i % 2 == 0) {
      key = std::to_string(100000 + static_cast<int>(random() % 900000));
      key[random() % 6] = alphabet[random() % alphabet.size()];
    } else {
      // Lengths run from 0 to 9, which takes in the empty key and keys with more than six
      // characters.
      const size_t length = random() % 10;
      for (size_t j = 0; j < length; ++j) key += alphabet[random() % alphabet.size()];
    }
    ExpectStepInPlaceByRules(key);
  }
  for (const char* key : {"999912", "999911", "999999", "199912", "100012", "899999", "000000", "099912"})
    ExpectStepInPlaceByRules(key);
}

// Hexadecimal digits give the 32-bit pattern: $FFFFFFFF is -1, and -$80000000 is INT32_MIN again.
// Leading zeros don't count towards the width. Blanks may lead but not trail, and a tab is no
// blank.
TEST(ParseWholeNumber, AcceptsExactlyDecimalAndHexadecimalWholeNumbers) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"0012", 12},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {" +5", 5},
      {"   -5", -5},
      {"5 ", std::nullopt},
      {"\t5", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {"$A", 10},
      {"xff", 255},
      {"Xff", 255},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$A", -10},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"$00000000FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"$G", std::nullopt},
      {"$-1", std::nullopt},
      {"1E3", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const auto& c : cases) {
    // Tests whether a value is present, not whether it is nonzero, so the text 0 is expected to
    // convert.
    if (c.value) {
      EXPECT_EQ(ParseWholeNumber(c.text), *c.value) << c.text;
    } else {
      try {
        ParseWholeNumber(c.text);
        ADD_FAILURE() << "'" << c.text << "' converted";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("'") + c.text + "' ist kein g\xFCltiger Integerwert");
      }
    }
  }
}

}  // namespace
}  // namespace orv
