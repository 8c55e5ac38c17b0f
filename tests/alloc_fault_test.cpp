// Every memory request of a run fails in turn, once and from then on: the
// run ends as a clean run does, or with a report of a known kind, and the
// series files hold what the failure left behind, never less than the
// lines handed to them and never a broken line.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/fault_loop.h"

namespace orv {
namespace {

using testing::FaultCounts;
using testing::FaultRun;
using testing::Prepare;
using testing::TempDir;

using testing::Months;
using testing::WithSettings;

Prepare Example() {
  return [](const TempDir& dir) {
    std::filesystem::copy_file(ORV_SOURCE_DIR "/examples/A_Orvalek.orv", dir.File("A_Orvalek.orv"));
  };
}

// A socket can be examined but not opened.
Prepare SocketInPlaceOfTheSettings() {
  return [](const TempDir& dir) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir.File("A_Orvalek.orv");
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size(), sizeof address.sun_path - 1));
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "bind";
    ::close(s);
  };
}

Prepare FullDiskForSeriesB(const std::string& text) {
  return [text](const TempDir& dir) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), text);
    std::filesystem::remove(dir.File("OrvB.dat"));
    std::filesystem::create_symlink("/dev/full", dir.File("OrvB.dat"));
  };
}

struct Fixture {
  const char* name;
  Prepare prepare;
  const char* locale;
  const char* program = ORV_EXPORT_BINARY;
  std::vector<std::string> arguments = {};
};

class AllocationFaults : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    std::cout << "[ counts   ] allocation faults: " << counts_.Text() << std::endl;
    ::testing::Test::RecordProperty("allocation_faults", counts_.Text());
    if (checkCounts_.runs > 0) {
      std::cout << "[ counts   ] allocation faults of orvcheck: " << checkCounts_.Text() << std::endl;
      ::testing::Test::RecordProperty("check_allocation_faults", checkCounts_.Text());
    }
  }

  // Checks one run against the clean run of the same fixture.
  static void Check(const FaultRun& run, const FaultRun& clean, const std::string& where) {
    const testing::RunResult& r = run.result;
    EXPECT_EQ(r.signal, 0) << where << ": ended by a signal";
    EXPECT_EQ(r.out, "") << where;
    if (r.status == 0) {
      EXPECT_EQ(clean.result.status, 0) << where;
      EXPECT_EQ(r.err, "") << where;
      EXPECT_TRUE(run.seriesA == clean.seriesA && run.seriesB == clean.seriesB) << where << ": other series";
      return;
    }
    ASSERT_EQ(r.status, 1) << where;
    // The fixture's own report, which may name the directory of the run.
    std::string own = clean.result.err;
    if (const size_t at = own.find(clean.directory); at != std::string::npos)
      own.replace(at, clean.directory.size(), run.directory);
    const bool ownReport = clean.result.status == 1 && r.err == own;
    if (!ownReport) {
      EXPECT_TRUE(std::regex_match(r.err, testing::ReportOf("EOutOfMemory", "Zu wenig Arbeitsspeicher.")))
          << where << ": " << r.err;
    }
    // Before the series files are made, those of the earlier run stay.
    if (run.seriesA == testing::kOldA) {
      EXPECT_TRUE(run.seriesB == testing::kOldB || run.seriesB == "(device)") << where;
      return;
    }
    EXPECT_TRUE(clean.seriesA.starts_with(run.seriesA) && testing::EndsAtLineEnd(run.seriesA)) << where;
    if (run.seriesB == testing::kOldB) {
      EXPECT_EQ(run.seriesA, "") << where;
      return;
    }
    if (run.seriesB == "(device)") return;
    EXPECT_TRUE(clean.seriesB.starts_with(run.seriesB) && testing::EndsAtLineEnd(run.seriesB)) << where;
    // Line n of both files belongs to the same month: series A is at most
    // one line ahead.
    const size_t a = testing::LineCount(run.seriesA), b = testing::LineCount(run.seriesB);
    EXPECT_TRUE(a == b || a == b + 1) << where << ": " << a << " and " << b << " lines";
  }

  // Runs the fixture with request n failing, once and from n on, for
  // n = 1, 2, ... until a run asks for fewer, and checks each run against
  // the clean run. Each loop must have failed every request the clean run
  // made, each in a run of its own: a loop whose injection does nothing
  // fails here.
  template <class CheckRun>
  static void EveryRequestOf(const Fixture& f, FaultCounts& counts, CheckRun check) {
    const FaultRun clean =
        testing::RunWithFaults(f.prepare, ORV_FAIL_ALLOC_LIBRARY, {f.locale}, f.program, f.arguments, true);
    ASSERT_TRUE(clean.faults.empty());
    ASSERT_NE(clean.result.status, -1) << f.name;
    ASSERT_EQ(clean.calls.size(), 1u) << f.name << ": the clean run's count of requests";
    const std::string countLine = clean.calls[0];
    ASSERT_TRUE(countLine.starts_with("alloc requests ")) << countLine;
    const int requests = std::stoi(countLine.substr(std::string("alloc requests ").size()));
    EXPECT_GT(requests, 0) << f.name << ": the clean run made no memory request";
    for (const char* from : {"0", "1"}) {
      int faultedRuns = 0, n = 1;
      for (;; ++n) {
        const FaultRun run = testing::RunWithFaults(
            f.prepare, ORV_FAIL_ALLOC_LIBRARY,
            {f.locale, "ORV_FAIL_ALLOC_AT=" + std::to_string(n), std::string("ORV_FAIL_ALLOC_FROM=") + from},
            f.program, f.arguments);
        counts.Note(run);
        const std::string where = std::string(f.name) + (from[0] == '1' ? ", from request " : ", request ") +
                                  std::to_string(n) + (run.faults.empty() ? "" : " (" + run.faults[0] + ")");
        check(run, clean, where);
        if (run.faults.empty()) break;  // the run asked for fewer
        ++faultedRuns;
        // The first request failed is the n-th: "alloc malloc n".
        EXPECT_TRUE(run.faults[0].starts_with("alloc ") && run.faults[0].ends_with(" " + std::to_string(n)))
            << where;
        ASSERT_LT(n, 5000) << f.name;
      }
      const std::string loop = std::string(f.name) + (from[0] == '1' ? ", from then on" : ", once");
      EXPECT_GE(faultedRuns, 1) << loop << ": no request failed";
      EXPECT_EQ(n - 1, requests) << loop << ": requests failed in turn, against the clean run's";
      std::cout << "[ loop     ] " << loop << ": " << n - 1 << " requests failed in turn, of " << requests
                << std::endl;
    }
  }

  static FaultCounts counts_, checkCounts_;
};

FaultCounts AllocationFaults::counts_;
FaultCounts AllocationFaults::checkCounts_;

TEST_F(AllocationFaults, EveryRequestFailsInTurn) {
  if (ORV_SANITIZED) GTEST_SKIP() << "the sanitizers serve the memory requests themselves";
  if (std::string_view(ORV_EMULATOR) != "")
    GTEST_SKIP() << "a preload library would be loaded into the emulator, not the program";
  const std::string overflow = Months(30, "1") + "[Monat190207]\r\nSumme=1E400\r\n";
  const std::string badKey =
      Months(3, "2") + "[Startdaten]\r\nBuchungsmonat=1900AB\r\n[Monat1900AB]\r\nSumme=1\r\n";
  const Fixture fixtures[] = {
      {"the example", Example(), "LC_ALL=de_DE.UTF-8"},
      {"the example in Latin-1", Example(), "LC_ALL=de_DE.ISO-8859-1"},
      {"2000 months", WithSettings(Months(2000, "3,5")), "LC_ALL=de_DE.UTF-8"},
      {"a month key that cannot be stepped", WithSettings(badKey), "LC_ALL=de_DE.UTF-8"},
      {"a month key that cannot be stepped, in Latin-1", WithSettings(badKey), "LC_ALL=de_DE.ISO-8859-1"},
      {"an overflowing value", WithSettings(overflow), "LC_ALL=de_DE.UTF-8"},
      {"a settings file that cannot be opened", SocketInPlaceOfTheSettings(), "LC_ALL=de_DE.UTF-8"},
      {"a full disk", FullDiskForSeriesB(Months(40, "1")), "LC_ALL=de_DE.UTF-8"},
      // Read in several stretches, beside the indexing of what came.
      {"a settings file of three megabytes",
       WithSettings(Months(12, "1") + "[Anhang]\r\n" + std::string(3 << 20, ' ') + "\r\n" + Months(2, "7")),
       "LC_ALL=de_DE.UTF-8"},
  };
  for (const Fixture& f : fixtures) EveryRequestOf(f, counts_, Check);
}

// orvcheck the same way: its findings exactly as in a clean check, or the
// report of the memory shortage and no findings at all; never a crash.
TEST_F(AllocationFaults, TheCheckEndsAsACleanCheckOrWithItsReport) {
  if (ORV_SANITIZED) GTEST_SKIP() << "the sanitizers serve the memory requests themselves";
  if (std::string_view(ORV_EMULATOR) != "")
    GTEST_SKIP() << "a preload library would be loaded into the emulator, not the program";
  const std::string findings =
      "[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=1 \x80\r\n"
      "Sozialanteile=2\r\n[Monat202302]\r\nSumme=1,5\r\nSozialanteil=1E400\r\n"
      "[Mnoat202305]\r\nSumme=1\r\n";
  const Fixture fixtures[] = {
      {"findings of several kinds, in Latin-1", WithSettings(findings), "LC_ALL=de_DE.ISO-8859-1",
       ORV_CHECK_BINARY},
      {"values not read, as rows",
       WithSettings(Months(12, "x")),
       "LC_ALL=de_DE.UTF-8",
       ORV_CHECK_BINARY,
       {"--tsv"}},
  };
  for (const Fixture& f : fixtures) {
    EveryRequestOf(f, checkCounts_, [](const FaultRun& run, const FaultRun& clean, const std::string& where) {
      const testing::RunResult& r = run.result;
      EXPECT_EQ(r.signal, 0) << where << ": ended by a signal: " << r.err;
      const bool asClean =
          r.status == clean.result.status && r.out == clean.result.out && r.err == clean.result.err;
      if (!asClean) {
        EXPECT_EQ(r.status, 1) << where;
        // A shortage after the findings are out leaves them whole.
        EXPECT_TRUE(r.out.empty() || r.out == clean.result.out) << where << ": " << r.out;
        EXPECT_TRUE(std::regex_match(
            r.err, testing::ReportOf("EOutOfMemory", "Zu wenig Arbeitsspeicher.", "orvcheck")))
            << where << ": " << r.err;
      }
      EXPECT_TRUE(run.seriesA == testing::kOldA && run.seriesB == testing::kOldB) << where;
    });
  }
}

}  // namespace
}  // namespace orv
