// Every file call of a run on its own files fails in turn, with a full
// disk, a failing disk, a refused access or an interruption, once and from
// then on, and a write that writes half its block: the run ends with the
// report the failure calls for, and each series file holds the clean run's
// bytes up to a block boundary (or the half block) where its write failed,
// else every line handed to it; never a spliced line.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/posix/io_codes.h"
#include "series/io_check.h"
#include "series/series_file.h"
#include "support/fault_loop.h"
#include "support/file_fault_series.h"

namespace orv {
namespace {

using testing::Fault;
using testing::FaultCounts;
using testing::FaultRun;
using testing::Outcome;
using testing::Prepare;
using testing::TempDir;

struct Mode {
  int error;
  bool from, half;
  std::string Text() const {
    return std::string(half ? "half write, then " : "") + std::strerror(error) +
           (from ? ", from then on" : ", once");
  }
};

class FileFaults : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    std::cout << "[ counts   ] file call faults: " << counts_.Text() << std::endl;
    ::testing::Test::RecordProperty("file_call_faults", counts_.Text());
  }

  // The fault that ends the run: interrupted calls are repeated, a short
  // write goes on with the rest, a failed close of the settings file is of
  // no concern, and what the clean-ups meet after a failure of the run's
  // own (a final block, a close) changes nothing.
  static Outcome Expected(const FaultRun& run, const FaultRun& clean) {
    const bool ownFailure = clean.result.status != 0;
    bool afterHalf = false;
    for (const std::string& line : run.faults) {
      const Fault f = testing::ParseFault(line);
      if (f.detail == "half") {
        afterHalf = f.bytes == kSeriesBufferSize;  // the rest of a block of a line
        continue;
      }
      const int error = std::stoi(f.detail);
      if (error == EINTR) continue;
      if (f.name == "A_Orvalek.orv") {
        if (f.call == "close") continue;
        return {f, "EFOpenError",
                "Datei " + run.directory +
                    "/A_Orvalek.orv kann nicht ge\xC3\xB6"
                    "ffnet werden. " +
                    std::strerror(error) + "."};
      }
      const bool inTheRun = f.call == "open" || f.call == "fstat" ||
                            (f.call == "write" && (f.bytes == kSeriesBufferSize || afterHalf)) || !ownFailure;
      if (!inTheRun) continue;
      const int32_t code = f.call == "fstat" ? 105 : platform::IoCodeFromErrno(error);
      return {f, "EInOutError", IOErrorMessage(code) + ".",
              f.call == "write" && (f.bytes == kSeriesBufferSize || afterHalf)};
    }
    return {};
  }

  static void Check(const FaultRun& run, const FaultRun& clean, const Mode& mode, const std::string& where) {
    const testing::RunResult& r = run.result;
    EXPECT_EQ(r.signal, 0) << where << ": ended by a signal";
    EXPECT_EQ(r.out, "") << where;
    const Outcome expected = Expected(run, clean);
    if (!expected.fault) {
      std::string own = clean.result.err;
      if (const size_t at = own.find(clean.directory); at != std::string::npos)
        own.replace(at, clean.directory.size(), run.directory);
      EXPECT_EQ(r.status, clean.result.status) << where;
      EXPECT_EQ(r.err, own) << where;
    } else {
      EXPECT_EQ(r.status, 1) << where;
      EXPECT_TRUE(std::regex_match(r.err, testing::ReportOf(expected.kind, expected.message)))
          << where << ": " << r.err << " instead of " << expected.message;
    }
    testing::CheckSeriesFiles(run, clean, mode.half, EINTR, expected, where);
  }

  static FaultCounts counts_;
};

FaultCounts FileFaults::counts_;

Prepare LinkToNothing() {
  return [](const TempDir& dir) { std::filesystem::create_symlink("nowhere", dir.File("A_Orvalek.orv")); };
}

TEST_F(FileFaults, EveryCallFailsInTurn) {
  const struct {
    const char* name;
    Prepare prepare;
  } fixtures[] = {
      {"40 months", testing::WithSettings(testing::Months(40, "1.5", "."))},
      // Past every buffer the program ever had, so that a failure comes in
      // the middle of the walk too.
      {"600 months", testing::WithSettings(testing::Months(600, "1.5", "."))},
      {"no month", testing::WithSettings("[Startdaten]\r\nBuchungsmonat=190001\r\n")},
      {"a month key that cannot be stepped",
       testing::WithSettings(testing::Months(9, "2", ".") +
                             "[Startdaten]\r\nBuchungsmonat=1900AB\r\n[Monat1900AB]\r\nSumme=1\r\n")},
      {"an overflowing value",
       testing::WithSettings(testing::Months(20, "1", ".") + "[Monat190109]\r\nSumme=1E400\r\n")},
      {"a link to nothing", LinkToNothing()},
      // Read in several stretches, beside the indexing of what came.
      {"a settings file of three megabytes",
       testing::WithSettings(testing::Months(12, "1.5", ".") + "[Anhang]\r\n" + std::string(3 << 20, ' ') +
                             "\r\n" + testing::Months(2, "7", "."))},
  };
  const Mode modes[] = {
      {ENOSPC, false, false}, {ENOSPC, true, false},  {EIO, false, false},
      {EIO, true, false},     {EACCES, false, false}, {EACCES, true, false},
      {EINTR, false, false},  {ENOSPC, false, true},  {ENOSPC, true, true},
  };
  for (const auto& f : fixtures) {
    const FaultRun clean = testing::RunWithFaults(f.prepare, "", {"LC_ALL=C"}, ORV_EXPORT_FAULTS_BINARY);
    ASSERT_TRUE(clean.faults.empty());
    for (const Mode& mode : modes) {
      testing::FailEachCallInTurn(
          std::string(f.name) + ", " + mode.Text(), f.prepare,
          {"ORV_FAIL_FILE_ERRNO=" + std::to_string(mode.error),
           std::string("ORV_FAIL_FILE_FROM=") + (mode.from ? "1" : "0"),
           std::string("ORV_FAIL_FILE_HALF=") + (mode.half ? "1" : "0")},
          mode.half, mode.error == EINTR, clean, counts_,
          [&](const FaultRun& run, int, const std::string& where) { Check(run, clean, mode, where); });
    }
  }
}

}  // namespace
}  // namespace orv
