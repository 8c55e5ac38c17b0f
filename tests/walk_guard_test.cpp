#include "export/walk_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>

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
