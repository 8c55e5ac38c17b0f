#include "export/month_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "export/month_key.h"
#include "failure/failure.h"

namespace orv {
namespace {

// The walk names every month's section as NextMonthKey steps the key, and
// the name it gives three months ahead is the one the walk reaches there,
// whether or not the look-ahead is asked for, and across keys that are not
// regular (which step by the rules alone) on the way. What HintAhead kept
// for a name ahead comes back with that month's section, and never with
// another's.
TEST(MonthWalk, NamesEveryMonthAsTheKeyStepsAndLooksAheadRightly) {
  const char* const starts[] = {"200310", "999911", "2003-5", "2003$A",
                                "200399", "099912", "20035",  "200312xyz"};
  for (const char* start : starts) {
    for (const int askAheadEvery : {0, 1, 2, 3}) {
      std::vector<std::string> expected;
      for (std::string key = start; expected.size() < 30; key = NextMonthKeyByRules(key))
        expected.push_back("Monat" + key);
      std::vector<uint32_t> hinted(expected.size(), TMemIniFile::SectionHint::kNone);
      size_t hintsBack = 0;
      std::string key = start;
      MonthWalk walk(key);
      for (size_t month = 0; month + 3 < expected.size(); ++month) {
        ASSERT_EQ(walk.Section(), expected[month]) << start << ", month " << month;
        ASSERT_EQ("Monat" + walk.Key(), expected[month]);
        // Only the start key may hold a line end.
        ASSERT_EQ(walk.SectionHint().oneLine, month > 0) << start << ", month " << month;
        const uint32_t hint = walk.SectionHint().hash;
        if (hint != TMemIniFile::SectionHint::kNone) {
          EXPECT_EQ(hint, hinted[month]) << start << ", month " << month;
          ++hintsBack;
        }
        ASSERT_EQ(walk.Enter(), static_cast<int32_t>(month));
        if (askAheadEvery != 0 && month % askAheadEvery == 0) {
          if (const std::string* name = walk.SectionAhead()) {
            EXPECT_EQ(*name, expected[month + 3]) << start;
            // A value of its own for each month, as no hash of the index is.
            hinted[month + 3] = static_cast<uint32_t>(1000 + month);
            walk.HintAhead(TMemIniFile::SectionHint{hinted[month + 3]});
          }
        }
        walk.Step();
      }
      if (askAheadEvery == 1 && std::string_view(start) == "200310") {
        EXPECT_GT(hintsBack, 20u);
      }
    }
  }
}

TEST(MonthWalk, AKeyThatCannotBeSteppedFailsAtTheStepAndStaysAsItWas) {
  std::string key = "2003AB";
  MonthWalk walk(key);
  EXPECT_EQ(walk.Section(), "Monat2003AB");
  EXPECT_EQ(walk.Enter(), 0);
  EXPECT_THROW(walk.Step(), EConvertError);
  EXPECT_EQ(key, "2003AB");
}

TEST(MonthWalk, AWalkThatComesBackEndsAtTheMonthItReturnsTo) {
  std::string key = "999912";
  MonthWalk walk(key);
  std::vector<std::string> seen;
  try {
    for (;;) {
      const int32_t counter = walk.Enter();
      // The counter's text steps with it, past every carry on the way.
      const SeriesCounter text = SeriesCounterOf(counter);
      ASSERT_EQ(std::string_view(walk.CounterText().digits, walk.CounterText().size),
                std::string_view(text.digits, text.size));
      seen.push_back(key);
      walk.Step();
    }
  } catch (const EConvertError&) {
  }
  // 999912, 1000001, then 100001 on to 999911; 999912 again ends it.
  ASSERT_EQ(seen.size(), 108001u);
  EXPECT_EQ(seen[1], "1000001");
  EXPECT_EQ(seen[2], "100001");
  EXPECT_EQ(key, "999912");
}

}  // namespace
}  // namespace orv
