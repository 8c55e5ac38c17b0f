// The Windows build's file calls fail in turn, as on POSIX, with the
// system's own codes: a full disk (112), a failing device (1117), a
// refused access (5) and another program holding the file (32), once and
// from then on, and a write that writes half its block. The run ends with
// the report the failure calls for, and each series file holds the clean
// run's bytes up to a block boundary (or the half block) where its write
// failed, else every line handed to it; never a spliced line.

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"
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

struct Mode {
  int error;
  DWORD code;
  bool from, half;
  std::string Text() const {
    return std::string(half ? "half write, then " : "") + "code " + std::to_string(code) +
           (from ? ", from then on" : ", once");
  }
};

std::string ForConsole(const std::string& text) {
  std::string out(text.size(), '\0');
  out.resize(platform::EncodeForConsole(text.data(), text.size(), out.data(), out.size()));
  return out;
}

std::string WithoutEnd(std::string text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

class FileFaultsOnWindows : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    std::cout << "[ counts   ] file call faults: " << counts_.Text() << std::endl;
  }

  // The fault that ends the run: a failed close of the settings file is
  // of no concern, and what the clean-ups meet after a failure of the
  // run's own (a final block, a close) changes nothing.
  static Outcome Expected(const FaultRun& run, const FaultRun& clean) {
    const bool ownFailure = clean.result.status != 0;
    bool afterHalf = false;
    for (const std::string& line : run.faults) {
      const Fault f = testing::ParseFault(line);
      if (f.detail == "half") {
        afterHalf = f.bytes == kSeriesBufferSize;
        continue;
      }
      const int code = std::stoi(f.detail);
      if (f.name == "A_Orvalek.orv") {
        if (f.call == "close") continue;
        const std::string path = platform::FullPathName(run.directory + "\\A_Orvalek.orv");
        return {f, "EFOpenError",
                ForConsole("Datei " + path +
                           " kann nicht ge\xF6"
                           "ffnet werden. " +
                           WithoutEnd(platform::ErrorText(code)) + ".")};
      }
      const bool blockOfALine = f.call == "write" && (f.bytes == kSeriesBufferSize || afterHalf);
      if (!(f.call == "open" || f.call == "fstat" || blockOfALine || !ownFailure)) continue;
      return {f, "EInOutError", ForConsole(IOErrorMessage(f.call == "fstat" ? 105 : code) + "."),
              blockOfALine};
    }
    return {};
  }

  static void Check(const FaultRun& run, const FaultRun& clean, const Mode& mode, const std::string& where) {
    const testing::RunResult& r = run.result;
    const Outcome expected = Expected(run, clean);
    if (!expected.fault) {
      EXPECT_EQ(r.status, clean.result.status) << where;
      EXPECT_EQ(r.err, clean.result.err) << where;
    } else {
      EXPECT_EQ(r.status, 1) << where;
      EXPECT_TRUE(
          std::regex_match(r.err, testing::ReportOf(expected.kind, expected.message, "orvexport.exe")))
          << where << ": " << r.err << " instead of " << expected.message;
    }
    EXPECT_EQ(r.out, "") << where;
    testing::CheckSeriesFiles(run, clean, mode.half, -1, expected, where);
  }

  static FaultCounts counts_;
};

FaultCounts FileFaultsOnWindows::counts_;

TEST_F(FileFaultsOnWindows, EveryCallFailsInTurn) {
  const struct {
    const char* name;
    testing::Prepare prepare;
  } fixtures[] = {
      {"40 months", testing::WithSettings(testing::Months(40, "1.5", "."))},
      // Past every buffer the program ever had.
      {"600 months", testing::WithSettings(testing::Months(600, "1.5", "."))},
      {"no month", testing::WithSettings("[Startdaten]\r\nBuchungsmonat=190001\r\n")},
      {"a month key that cannot be stepped",
       testing::WithSettings(testing::Months(9, "2", ".") +
                             "[Startdaten]\r\nBuchungsmonat=1900AB\r\n[Monat1900AB]\r\nSumme=1\r\n")},
      {"an overflowing value",
       testing::WithSettings(testing::Months(20, "1", ".") + "[Monat190109]\r\nSumme=1E400\r\n")},
  };
  // Windows has no interruption of a file call to repeat.
  const Mode modes[] = {
      {ENOSPC, ERROR_DISK_FULL, false, false},        {ENOSPC, ERROR_DISK_FULL, true, false},
      {EIO, ERROR_IO_DEVICE, false, false},           {EIO, ERROR_IO_DEVICE, true, false},
      {EACCES, ERROR_ACCESS_DENIED, false, false},    {EACCES, ERROR_ACCESS_DENIED, true, false},
      {EBUSY, ERROR_SHARING_VIOLATION, false, false}, {EBUSY, ERROR_SHARING_VIOLATION, true, false},
      {ENOSPC, ERROR_DISK_FULL, false, true},         {ENOSPC, ERROR_DISK_FULL, true, true},
  };
  for (const auto& f : fixtures) {
    const FaultRun clean = testing::RunWithFaults(f.prepare, "", {"LC_ALL=C"}, ORV_EXPORT_FAULTS_BINARY);
    ASSERT_TRUE(clean.faults.empty()) << clean.faults[0];
    ASSERT_NE(clean.result.status, -1) << clean.result.err;
    for (const Mode& mode : modes) {
      testing::FailEachCallInTurn(std::string(f.name) + ", " + mode.Text(), f.prepare,
                                  {"ORV_FAIL_FILE_ERRNO=" + std::to_string(mode.error),
                                   std::string("ORV_FAIL_FILE_FROM=") + (mode.from ? "1" : "0"),
                                   std::string("ORV_FAIL_FILE_HALF=") + (mode.half ? "1" : "0")},
                                  mode.half, false, clean, counts_,
                                  [&](const FaultRun& run, int, const std::string& where) {
                                    for (const std::string& line : run.faults) {
                                      if (line.find(" half") == std::string::npos) {
                                        EXPECT_EQ(testing::ParseFault(line).detail, std::to_string(mode.code))
                                            << where << ": the system's code";
                                      }
                                    }
                                    Check(run, clean, mode, where);
                                  });
    }
  }
}

}  // namespace
}  // namespace orv
