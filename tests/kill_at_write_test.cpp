// What another program sees of the series files while a run goes on: the
// program is killed just before its N-th write, for every N of a walk
// longer than any buffer it ever had, and each file then holds exactly the
// whole 128-byte blocks written before that write, in the order the
// months hand their lines over: a line goes to the file when it is handed
// over, never gathered for later.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "series/series_file.h"
#include "support/fault_loop.h"

namespace orv {
namespace {

using testing::FaultRun;
using testing::Write;
using testing::WritesOf;

FaultRun KilledAt(const testing::Prepare& prepare, int n) {
  return testing::RunWithFaults(prepare, "", {"LC_ALL=C", "ORV_KILL_AT_WRITE=" + std::to_string(n)},
                                ORV_EXPORT_FAULTS_BINARY);
}

TEST(KillAtWrite, EachFileHoldsTheBlocksWrittenBeforeTheKill) {
  // Over 1,024 lines a file, and counters of one to four digits.
  const testing::Prepare prepare = testing::WithSettings(testing::Months(1100, "1.5", "."));
  const FaultRun clean = KilledAt(prepare, 0);
  ASSERT_EQ(clean.result.status, 0) << clean.result.err;
  ASSERT_EQ(testing::LineCount(clean.seriesA), 1100u);
  const std::vector<Write> writes = WritesOf(clean);
  int runs = 0;
  const auto killedAt = [&](int n) {
    ++runs;
    const FaultRun run = KilledAt(prepare, n);
    const std::string where = "killed before write " + std::to_string(n);
    size_t a = 0, b = 0;
    for (int i = 0; i < n - 1 && i < static_cast<int>(writes.size()); ++i)
      (writes[i].toA ? a : b) += writes[i].bytes;
    EXPECT_EQ(run.seriesA, clean.seriesA.substr(0, a)) << where << ": OrvA.dat";
    EXPECT_EQ(run.seriesB, clean.seriesB.substr(0, b)) << where << ": OrvB.dat";
    if (n > static_cast<int>(writes.size())) {
      EXPECT_EQ(run.result.status, 0) << where << ": the run makes more writes than its files show";
      return false;
    }
    EXPECT_TRUE(testing::EndedByKill(run.result)) << where << ": status " << run.result.status;
    return true;
  };
  const int made = testing::EveryCallInTurn(killedAt);
  EXPECT_EQ(made, static_cast<int>(writes.size()));
  std::cout << "[ loop     ] " << made << " writes, " << runs << " runs" << std::endl;
}

// While a run goes on, after seven 29-byte lines have been handed to each
// file, each holds exactly 128 bytes: four lines whole, then the fifth
// line's counter, its three blanks and the first eight characters of its
// real text; after one to four lines, nothing. The kill comes as the walk
// enters the month after them, as another program would look.
TEST(KillAtWrite, SevenShortLinesShowOneBlock) {
  for (int months = 1; months <= 7; ++months) {
    // One month more, which the walk enters after the seven.
    const testing::Prepare prepare = testing::WithSettings(testing::Months(months + 1, "1.5", "."));
    const FaultRun clean = KilledAt(prepare, 0);
    ASSERT_EQ(clean.seriesA.size(), 29u * (months + 1));
    const FaultRun run = testing::RunWithFaults(
        prepare, "", {"LC_ALL=C", "ORV_KILL_AT_MONTH=" + std::to_string(months)}, ORV_EXPORT_FAULTS_BINARY);
    const std::string where = std::to_string(months) + " lines";
    EXPECT_TRUE(testing::EndedByKill(run.result)) << where << ": status " << run.result.status;
    if (months <= 4) {
      EXPECT_EQ(run.seriesA, "") << where;
      EXPECT_EQ(run.seriesB, "") << where;
      continue;
    }
    ASSERT_EQ(run.seriesA.size(), 128u) << where;
    ASSERT_EQ(run.seriesB.size(), 128u) << where;
    EXPECT_EQ(run.seriesA, testing::FirstLines(clean.seriesA, 4) + "4   " + clean.seriesA.substr(120, 8))
        << where;
    EXPECT_EQ(run.seriesA.substr(116), "4    4.25000") << where;
    EXPECT_EQ(run.seriesB.substr(116), "4    1.50000") << where;
    EXPECT_EQ(run.seriesB, clean.seriesB.substr(0, 128)) << where;
  }
}

// Killed as the walk enters a month, each file holds exactly the whole
// blocks of the lines of the months before it: each line reaches its file
// as it is handed over, none held back for later.
TEST(KillAtWrite, AKillAtAMonthLeavesTheBlocksOfTheMonthsBefore) {
  const testing::Prepare prepare = testing::WithSettings(testing::Months(1100, "1.5", "."));
  const FaultRun clean = KilledAt(prepare, 0);
  ASSERT_EQ(clean.result.status, 0) << clean.result.err;
  const std::vector<std::string> a = testing::Lines(clean.seriesA), b = testing::Lines(clean.seriesB);
  size_t handedA = 0, handedB = 0;
  for (int month = 0; month < 1100; ++month) {
    if (month % 37 == 0 || month < 12 || month > 1090) {
      const FaultRun run = testing::RunWithFaults(
          prepare, "", {"LC_ALL=C", "ORV_KILL_AT_MONTH=" + std::to_string(month)}, ORV_EXPORT_FAULTS_BINARY);
      const std::string where = "killed entering month " + std::to_string(month);
      EXPECT_TRUE(testing::EndedByKill(run.result)) << where << ": status " << run.result.status;
      EXPECT_EQ(run.seriesA, clean.seriesA.substr(0, handedA / kSeriesBufferSize * kSeriesBufferSize))
          << where;
      EXPECT_EQ(run.seriesB, clean.seriesB.substr(0, handedB / kSeriesBufferSize * kSeriesBufferSize))
          << where;
    }
    handedA += a[month].size() + 1;  // getline took the line feed
    handedB += b[month].size() + 1;
  }
}

// The fault table is the test build's alone: the program itself ignores
// its settings.
TEST(KillAtWrite, TheProgramItselfKeepsTheSystemsCalls) {
  const testing::Prepare prepare = testing::WithSettings(testing::Months(40, "1.5", "."));
  const FaultRun clean = KilledAt(prepare, 0);
  const FaultRun run = testing::RunWithFaults(
      prepare, "", {"LC_ALL=C", "ORV_KILL_AT_WRITE=1", "ORV_FAIL_FILE_AT=1", "ORV_FAIL_FILE_FROM=1"});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_TRUE(run.faults.empty());
  EXPECT_EQ(run.seriesA, clean.seriesA);
  EXPECT_EQ(run.seriesB, clean.seriesB);
}

}  // namespace
}  // namespace orv
