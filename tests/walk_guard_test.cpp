#include "export/walk_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "export/month_key.h"
#include "failure/failure.h"

namespace orv {
namespace {

// Walks from a start key as the run does, with every month having a
// section, until the guard or the month step ends it; gives how many
// months were exported and the failure's message.
struct Walk {
  int64_t months = 0;
  std::string message;
};

// With following set, a key a regular key stepped to is entered as the
// month following, as the month walk enters it.
Walk WalkWithGuard(const std::string& start, bool following = false) {
  Walk walk;
  WalkGuard guard;
  try {
    bool regularStep = false;
    for (std::string key = start;;) {
      EXPECT_EQ(following && regularStep ? guard.EnterFollowing(key) : guard.Enter(key), walk.months);
      ++walk.months;
      regularStep = StepRegularMonthKey(key.data(), key.size());
      if (!regularStep) key = NextMonthKey(key);
    }
  } catch (const EConvertError& e) {
    walk.message = e.Message();
  }
  return walk;
}

// The same walk with every key remembered as it is.
Walk WalkWithAllKeys(const std::string& start) {
  Walk walk;
  std::unordered_set<std::string> seen;
  try {
    for (std::string key = start;; key = NextMonthKey(key)) {
      if (!seen.insert(key).second) {
        walk.message = "Monat '" + key + "' wurde bereits exportiert";
        return walk;
      }
      ++walk.months;
    }
  } catch (const EConvertError& e) {
    walk.message = e.Message();
  }
  return walk;
}

TEST(WalkGuard, EndsAWalkWhereItComesBackToAMonth) {
  for (const char* start : {"100001", "999912", "200401", "1000001", "200312xyz", "2003-5", "2003$A", "-9901",
                            "-99912", "99912", "000101", "099912", "0001", "-0001", "20035", "x0001"}) {
    const Walk expected = WalkWithAllKeys(start);
    for (const bool following : {false, true}) {
      const Walk walk = WalkWithGuard(start, following);
      EXPECT_EQ(walk.months, expected.months) << start << following;
      EXPECT_EQ(walk.message, expected.message) << start << following;
    }
  }
  // Every month from 1000 to 9999 and the one after them.
  EXPECT_EQ(WalkWithGuard("100001").months, 9000 * 12 + 1);
}

// A walk may pass through runs of regular months in any order, broken by
// keys that are not regular (999912 steps to 1000001, that to 100001). A run
// that climbs must end the moment it reaches the nearest run exported
// before above it, whichever of the earlier runs came first, and not at a
// run below it or beyond the nearest one.
TEST(WalkGuard, ARunEndsAtTheNearestEarlierRunAboveIt) {
  struct Stretch {
    const char* start;
    int months;  // entered one after the other from start, as the walk steps
  };
  const struct {
    const char* name;
    std::vector<Stretch> stretches;
  } cases[] = {
      {"nearer run first", {{"200501", 2}, {"200301", 2}, {"200101", 30}}},
      {"farther run first", {{"200301", 2}, {"200501", 2}, {"200101", 30}}},
      {"a run below and one above", {{"200101", 2}, {"200301", 2}, {"200201", 30}}},
      {"a run that goes on past a jump, then a start inside it",
       {{"200105", 4}, {"200109", 30}, {"200212", 3}}},
      {"between two runs, into the upper", {{"200101", 12}, {"200401", 3}, {"200301", 3}, {"200201", 30}}},
      {"a start inside an earlier run", {{"200101", 6}, {"200103", 2}}},
      {"a start at an earlier run's last month", {{"200101", 6}, {"200106", 2}}},
      {"runs that meet without overlapping", {{"200103", 3}, {"200101", 2}, {"200106", 2}}},
      {"keys that are not regular between", {{"2003-5", 1}, {"200301", 2}, {"2003-5", 1}}},
  };
  for (const auto& c : cases) {
    for (const bool following : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (following ? ", entered as following" : ""));
      WalkGuard guard;
      std::unordered_set<std::string> seen;
      int64_t entered = 0;
      bool failed = false;
      for (const Stretch& stretch : c.stretches) {
        std::string key = stretch.start;
        for (int i = 0; i < stretch.months && !failed; ++i, StepMonthKey(key)) {
          const bool before = !seen.insert(key).second;
          try {
            const int32_t counter =
                following && i > 0 && key.size() == 6 ? guard.EnterFollowing(key) : guard.Enter(key);
            EXPECT_FALSE(before) << key << " was entered again";
            EXPECT_EQ(counter, entered) << key;
            ++entered;
          } catch (const EConvertError& e) {
            EXPECT_TRUE(before) << key << " was not entered before";
            EXPECT_EQ(e.Message(), "Monat '" + key + "' wurde bereits exportiert");
            failed = true;
          }
        }
        if (failed) break;
      }
      // Every case but the one whose runs only meet comes back to a month.
      EXPECT_EQ(failed, std::string_view(c.name) != "runs that meet without overlapping");
    }
  }
}

TEST(WalkGuard, TheMonthCounterStopsAtItsLargestValue) {
  for (const bool following : {false, true}) {
    WalkGuard guard(INT32_MAX - 1);
    EXPECT_EQ(guard.Enter("200401"), INT32_MAX - 1);
    EXPECT_EQ(following ? guard.EnterFollowing("200402") : guard.Enter("200402"), INT32_MAX);
    try {
      following ? guard.EnterFollowing("200403") : guard.Enter("200403");
      FAIL() << "no failure";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'2147483648' ist kein g\xFCltiger Integerwert") << following;
    }
  }
}

}  // namespace
}  // namespace orv
