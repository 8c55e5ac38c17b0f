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
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/io_codes.h"
#include "series/io_check.h"
#include "series/series_file.h"
#include "support/fault_loop.h"

namespace orv {
namespace {

using testing::FaultCounts;
using testing::FaultRun;
using testing::Prepare;
using testing::TempDir;

// One logged fault: "file CALL NAME DETAIL [BYTES]".
struct Fault {
  std::string call, name, detail;
  size_t bytes = 0;
};

Fault Parse(const std::string& line) {
  Fault f;
  std::istringstream in(line);
  std::string file;
  in >> file >> f.call >> f.name >> f.detail >> f.bytes;
  return f;
}

struct Mode {
  int error;
  bool from, half;
  std::string Text() const {
    return std::string(half ? "half write, then " : "") + std::strerror(error) +
           (from ? ", from call " : ", call ");
  }
};

struct Outcome {
  std::optional<Fault> fault;  // the fault that ended the run, if one did
  std::string kind, message;   // its report
  bool blockOfALine = false;   // the fault is the failed write of a line's block, or of its rest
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
      const Fault f = Parse(line);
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
    CheckSeries(run, clean, mode, expected, where);
  }

  static void CheckSeries(const FaultRun& run, const FaultRun& clean, const Mode& mode,
                          const Outcome& expected, const std::string& where) {
    if (clean.seriesA == testing::kOldA) {  // the run never gets as far as its series files
      EXPECT_TRUE(run.seriesA == testing::kOldA && run.seriesB == testing::kOldB) << where;
      return;
    }
    if (expected.fault && (expected.fault->name == "A_Orvalek.orv" ||
                           (expected.fault->name == "OrvA.dat" && expected.fault->call == "open"))) {
      EXPECT_TRUE(run.seriesA == testing::kOldA && run.seriesB == testing::kOldB)
          << where << ": earlier series";
      return;
    }
    if (expected.fault && expected.fault->call != "write" && expected.fault->call != "close") {
      // Creating a series file failed: the ones made before it are empty.
      const bool seriesBMade = expected.fault->name == "OrvB.dat" && expected.fault->call == "fstat";
      EXPECT_EQ(run.seriesA, "") << where;
      EXPECT_EQ(run.seriesB, seriesBMade ? "" : testing::kOldB) << where;
      return;
    }
    // How many lines each file was handed: all the clean run has, unless a
    // block write of a line failed.
    size_t handedA = testing::LineCount(clean.seriesA), handedB = testing::LineCount(clean.seriesB);
    if (expected.blockOfALine) {
      const bool atA = expected.fault->name == "OrvA.dat";
      const std::string& failed = atA ? run.seriesA : run.seriesB;
      const std::string& full = atA ? clean.seriesA : clean.seriesB;
      const size_t blockEnd = failed.size() / kSeriesBufferSize * kSeriesBufferSize + kSeriesBufferSize;
      if (blockEnd <= full.size()) {
        const size_t line = testing::LineCount(full.substr(0, blockEnd - 1));
        handedA = line + 1;
        handedB = atA ? line : line + 1;
      }
    }
    CheckFile("OrvA.dat", run.seriesA, clean.seriesA, handedA, run, mode, where);
    CheckFile("OrvB.dat", run.seriesB, clean.seriesB, handedB, run, mode, where);
  }

  static void CheckFile(const std::string& name, const std::string& held, const std::string& full,
                        size_t handed, const FaultRun& run, const Mode& mode, const std::string& where) {
    ASSERT_TRUE(full.starts_with(held)) << where << ": " << name << " is no prefix of the clean run's";
    bool failedWrite = false;
    size_t halfBytes = 0;
    for (const std::string& line : run.faults) {
      const Fault f = Parse(line);
      if (f.name != name || f.call != "write") continue;
      if (f.detail == "half")
        halfBytes = f.bytes / 2;
      else if (std::stoi(f.detail) != EINTR)
        failedWrite = true;
    }
    if (failedWrite) {
      const size_t rest = held.size() % kSeriesBufferSize;
      EXPECT_TRUE(rest == 0 || (mode.half && rest == halfBytes))
          << where << ": " << name << " ends at byte " << held.size() << ", inside a block";
    } else {
      EXPECT_EQ(held, testing::FirstLines(full, handed))
          << where << ": " << name << " lacks lines handed to it";
    }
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
      const int calls = testing::EveryCallInTurn([&](int n) {
        const FaultRun run =
            testing::RunWithFaults(f.prepare, "",
                                   {"LC_ALL=C", "ORV_FAIL_FILE_AT=" + std::to_string(n),
                                    "ORV_FAIL_FILE_ERRNO=" + std::to_string(mode.error),
                                    std::string("ORV_FAIL_FILE_FROM=") + (mode.from ? "1" : "0"),
                                    std::string("ORV_FAIL_FILE_HALF=") + (mode.half ? "1" : "0")},
                                   ORV_EXPORT_FAULTS_BINARY);
        counts_.Note(run);
        const std::string where = std::string(f.name) + ", " + mode.Text() + std::to_string(n) +
                                  (run.faults.empty() ? "" : " (" + run.faults[0] + ")");
        Check(run, clean, mode, where);
        EXPECT_LT(n, 2000) << where;
        return !run.faults.empty() && n < 2000;
      });
      if (&mode == modes) std::cout << "[ loop     ] " << f.name << ": " << calls << " calls" << std::endl;
    }
  }
}

}  // namespace
}  // namespace orv
