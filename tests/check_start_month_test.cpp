/*
 * Holds StartMonthMeant and MonthThatDoesNotExist against tables of literal month texts. The first
 * learns which sections exist only by asking a callback, so each row brings its own set of
 * sections and no settings file is needed. Both answer with an optional, and an empty one means
 * there is nothing to offer or to report.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "check/start_month.h"

namespace orv::check {
namespace {

// The month a start month plainly means, where the file holds sections for
// the given months only.
TEST(StartMonthMeant, APlainReadingIsOfferedOnlyWhenOneSectionFitsIt) {
  // A reading counts only if its section exists, and two that fit cancel each other. "01-02" is
  // 200102 as JJ-MM and 200201 as MM-JJ: with both sections nothing is offered, with 200102 alone
  // that key is.
  const struct {
    const char* start;
    std::set<std::string> sections;
    std::optional<std::string> meant;
  } cases[] = {
      {"2401", {"202401"}, "202401"},
      {"2401", {"192401"}, "192401"},
      {"2401", {"202401", "192401"}, std::nullopt},  // which century is not told
      {"2401", {"202402"}, std::nullopt},            // no section for it
      {"0124", {"202401"}, "202401"},                // MMJJ
      {"01.2024", {"202401"}, "202401"},
      {"1.2024", {"202401"}, "202401"},
      {"1/2024", {"202401"}, "202401"},
      {"2024-01", {"202401"}, "202401"},
      {"2024/1", {"202401"}, "202401"},
      {"2024 01", {"202401"}, "202401"},
      {"20241", {"202401"}, "202401"},
      {"202401;", {"202401"}, "202401"},
      {"202401 ; erster Monat", {"202401"}, "202401"},
      {"01-02", {"200102", "200201"}, std::nullopt},  // JJ-MM or MM-JJ
      {"01-02", {"200102"}, "200102"},
      {"13.2024", {"202401", "202412"}, std::nullopt},  // no month 13
      {"2024-13", {"202401"}, std::nullopt},
      {"202401", {"202401"}, std::nullopt},  // regular already
      {"2024x01", {"202401"}, std::nullopt},
      {"Januar 2024", {"202401"}, std::nullopt},
      {"", {"202401"}, std::nullopt},
      {"2024-01-15", {"202401"}, std::nullopt},
      {"202413;", {"202413"}, std::nullopt},
      {"0101", {"200101"}, "200101"},  // JJMM and MMJJ read alike
      {"0-2024", {"202401"}, std::nullopt},
      {"0999-01", {"099901"}, std::nullopt},  // no year with a leading 0
      {"2024011", {"202401"}, std::nullopt},
      {"2024-1x", {"202401"}, std::nullopt},
      {"M1-2024", {"202401"}, std::nullopt},
      {"202-01", {"020201", "202001"}, std::nullopt},
      {"2024-001", {"202401"}, std::nullopt},
  };
  for (const auto& c : cases) {
    size_t asked = 0;
    const std::optional<std::string> meant = StartMonthMeant(c.start, [&](std::string_view key) {
      ++asked;
      return c.sections.count(std::string(key)) != 0;
    });
    EXPECT_EQ(meant, c.meant) << c.start;
    // An offer has to rest on a section that was looked up, so at least one question is demanded.
    // Rows without an offer may be settled from the text alone and leave the count open.
    if (c.meant) {
      EXPECT_GT(asked, 0u) << c.start;
    }
  }
}

TEST(MonthThatDoesNotExist, NamesTheStepThatPassesItBy) {
  // Rows fill from and to together or not at all; the loop tests only from and then reads both.
  // Month 0 falls back across the year, 202400 lying between 202312 and 202401, while 13 and 99
  // both lead on to 202501.
  const struct {
    const char* key;
    std::optional<std::string> from, to;
    int month;
  } cases[] = {
      {"202413", "202412", "202501", 13},
      {"202499", "202412", "202501", 99},
      {"202400", "202312", "202401", 0},
      {"202401", std::nullopt, std::nullopt, 0},
      {"202412", std::nullopt, std::nullopt, 0},
      {"20241", std::nullopt, std::nullopt, 0},
      {"2024-1", std::nullopt, std::nullopt, 0},
      {"999913", std::nullopt, std::nullopt, 0},  // 999912 steps to 1000001
      {"100000", std::nullopt, std::nullopt, 0},
      {"012413", std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const std::optional<MonthPassedBy> passed = MonthThatDoesNotExist(c.key);
    // Has to be fatal, since the lines below read c.from without asking again whether it is set.
    ASSERT_EQ(passed.has_value(), c.from.has_value()) << c.key;
    if (!passed) continue;
    EXPECT_EQ(passed->from, *c.from) << c.key;
    EXPECT_EQ(passed->to, *c.to) << c.key;
    EXPECT_EQ(passed->month, c.month) << c.key;
  }
}

}  // namespace
}  // namespace orv::check
