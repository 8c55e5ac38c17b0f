#pragma once

// What the file-call fault loops of both platforms hold against the series
// files a run left: the logged faults read back, and each file the clean
// run's bytes up to a block boundary (or the half block) where its write
// failed, else every line handed to it; never a spliced line.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "series/series_file.h"
#include "support/fault_loop.h"

namespace orv::testing {

// One logged fault: "file CALL NAME DETAIL [BYTES]", DETAIL the error the
// call gave, or "half" for a write of half its bytes.
struct Fault {
  std::string call, name, detail;
  size_t bytes = 0;
};

inline Fault ParseFault(const std::string& line) {
  Fault f;
  std::istringstream in(line);
  std::string file;
  in >> file >> f.call >> f.name >> f.detail >> f.bytes;
  return f;
}

struct Outcome {
  std::optional<Fault> fault;  // the fault that ended the run, if one did
  std::string kind, message;   // its report
  bool blockOfALine = false;   // the fault is the failed write of a line's block, or of its rest
};

// One series file against the clean run's: interrupted is the error of a
// write that is repeated, and so lost nothing (none on Windows: -1).
inline void CheckSeriesFile(const std::string& name, const std::string& held, const std::string& full,
                            size_t handed, const FaultRun& run, bool half, int interrupted,
                            const std::string& where) {
  ASSERT_TRUE(full.starts_with(held)) << where << ": " << name << " is no prefix of the clean run's";
  bool failedWrite = false;
  size_t halfBytes = 0;
  for (const std::string& line : run.faults) {
    const Fault f = ParseFault(line);
    if (f.name != name || f.call != "write") continue;
    if (f.detail == "half")
      halfBytes = f.bytes / 2;
    else if (std::stoi(f.detail) != interrupted)
      failedWrite = true;
  }
  if (failedWrite) {
    const size_t rest = held.size() % kSeriesBufferSize;
    EXPECT_TRUE(rest == 0 || (half && rest == halfBytes))
        << where << ": " << name << " ends at byte " << held.size() << ", inside a block";
  } else {
    EXPECT_EQ(held, FirstLines(full, handed)) << where << ": " << name << " lacks lines handed to it";
  }
}

// Both series files of a run that met the expected outcome.
inline void CheckSeriesFiles(const FaultRun& run, const FaultRun& clean, bool half, int interrupted,
                             const Outcome& expected, const std::string& where) {
  if (clean.seriesA == kOldA) {  // the run never gets as far as its series files
    EXPECT_TRUE(run.seriesA == kOldA && run.seriesB == kOldB) << where;
    return;
  }
  if (expected.fault && (expected.fault->name == "A_Orvalek.orv" ||
                         (expected.fault->name == "OrvA.dat" && expected.fault->call == "open"))) {
    EXPECT_TRUE(run.seriesA == kOldA && run.seriesB == kOldB) << where << ": earlier series";
    return;
  }
  if (expected.fault && expected.fault->call != "write" && expected.fault->call != "close") {
    // Creating a series file failed: the ones made before it are empty.
    const bool seriesBMade = expected.fault->name == "OrvB.dat" && expected.fault->call == "fstat";
    EXPECT_EQ(run.seriesA, "") << where;
    EXPECT_EQ(run.seriesB, seriesBMade ? "" : kOldB) << where;
    return;
  }
  // How many lines each file was handed: all the clean run has, unless a
  // block write of a line failed.
  size_t handedA = LineCount(clean.seriesA), handedB = LineCount(clean.seriesB);
  if (expected.blockOfALine) {
    const bool atA = expected.fault->name == "OrvA.dat";
    const std::string& failed = atA ? run.seriesA : run.seriesB;
    const std::string& full = atA ? clean.seriesA : clean.seriesB;
    const size_t blockEnd = failed.size() / kSeriesBufferSize * kSeriesBufferSize + kSeriesBufferSize;
    if (blockEnd <= full.size()) {
      const size_t line = LineCount(full.substr(0, blockEnd - 1));
      handedA = line + 1;
      handedB = atA ? line : line + 1;
    }
  }
  CheckSeriesFile("OrvA.dat", run.seriesA, clean.seriesA, handedA, run, half, interrupted, where);
  CheckSeriesFile("OrvB.dat", run.seriesB, clean.seriesB, handedB, run, half, interrupted, where);
}

// The calls of the clean run of one mode, "CALL NAME [BYTES]", as its call
// log gives them.
inline Fault ParseCall(const std::string& line) {
  Fault f;
  std::istringstream in(line);
  in >> f.call >> f.name >> f.bytes;
  return f;
}

// Fails each file call of a fixture in turn, in one mode (the settings of
// ORV_FAIL_FILE_ERRNO, _FROM and _HALF: writesOnly with _HALF, and
// statsUncounted where the error is an interruption), checks each run by
// check(run, n, where), and proves that the loop ran: the clean run of the
// mode made calls, among them exactly the writes its series files show (and
// only those where only writes count); the n-th run failed first the
// clean run's n-th call; and the loop failed every call the clean run made,
// each in a run of its own, at least one, and no more. A loop whose
// injection does nothing fails here.
template <class CheckRun>
void FailEachCallInTurn(const std::string& name, const Prepare& prepare, const std::vector<std::string>& mode,
                        bool writesOnly, bool statsUncounted, const FaultRun& clean, FaultCounts& counts,
                        CheckRun check) {
  std::vector<std::string> settings = {"LC_ALL=C"};
  settings.insert(settings.end(), mode.begin(), mode.end());
  const FaultRun traced = RunWithFaults(prepare, "", settings, ORV_EXPORT_FAULTS_BINARY, {}, true);
  ASSERT_TRUE(traced.faults.empty()) << name << ": " << traced.faults[0];
  std::vector<std::string> tracedWrites, modelWrites;
  for (const std::string& line : traced.calls) {
    if (line.starts_with("write ")) tracedWrites.push_back(line);
  }
  for (const Write& w : WritesOf(clean))
    modelWrites.push_back(std::string("write ") + (w.toA ? "OrvA.dat " : "OrvB.dat ") +
                          std::to_string(w.bytes));
  EXPECT_EQ(tracedWrites, modelWrites) << name << ": the clean run's writes, against its series files";
  if (writesOnly) {
    EXPECT_EQ(tracedWrites.size(), traced.calls.size()) << name << ": only writes count";
  }
  // Only where some calls are not counted (all but writes, or the stat
  // calls an interruption never meets) and the run makes no write may
  // there be no call to fail.
  const bool nothingToFail = (writesOnly || statsUncounted) && modelWrites.empty() && traced.calls.empty();
  EXPECT_TRUE(nothingToFail || !traced.calls.empty()) << name << ": the clean run made no file call";
  const int cleanCalls = static_cast<int>(traced.calls.size());
  int faultedRuns = 0, faults = 0;
  const int calls = EveryCallInTurn([&](int n) {
    std::vector<std::string> environment = settings;
    environment.push_back("ORV_FAIL_FILE_AT=" + std::to_string(n));
    const FaultRun run = RunWithFaults(prepare, "", environment, ORV_EXPORT_FAULTS_BINARY);
    counts.Note(run);
    const std::string where =
        name + ", call " + std::to_string(n) + (run.faults.empty() ? "" : " (" + run.faults[0] + ")");
    if (!run.faults.empty()) {
      ++faultedRuns;
      faults += static_cast<int>(run.faults.size());
      const Fault first = ParseFault(run.faults[0]);
      EXPECT_TRUE(n <= cleanCalls) << where << ": a fault past the clean run's " << cleanCalls << " calls";
      if (n <= cleanCalls) {
        const Fault expected = ParseCall(traced.calls[n - 1]);
        EXPECT_TRUE(first.call == expected.call && first.name == expected.name &&
                    first.bytes == expected.bytes)
            << where << ": the clean run's call " << n << " is " << traced.calls[n - 1];
      }
    }
    check(run, n, where);
    EXPECT_LT(n, 2000) << where;
    return !run.faults.empty() && n < 2000;
  });
  EXPECT_TRUE(nothingToFail || faultedRuns >= 1) << name << ": no call failed";
  EXPECT_EQ(calls, cleanCalls) << name << ": calls failed in turn, against the clean run's";
  std::cout << "[ loop     ] " << name << ": " << calls << " of " << cleanCalls << " calls failed in turn ("
            << modelWrites.size() << " writes), " << faultedRuns << " runs with " << faults << " faults"
            << std::endl;
}

}  // namespace orv::testing
