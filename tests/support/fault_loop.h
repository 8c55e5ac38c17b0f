#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "series/series_file.h"
#include "support/output_lines.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orv::testing {

// One run of a fault loop: a fresh directory prepared by the fixture, with
// series files of an earlier run in it, and the faults the run met.
struct FaultRun {
  RunResult result;
  std::vector<std::string> faults;  // the lines of the fault log
  std::vector<std::string> calls;   // the lines of the call log, when asked for
  std::string seriesA, seriesB;
  std::string directory;  // canonical, as the program sees it
};

// A directory made ready for one run.
using Prepare = std::function<void(const TempDir& dir)>;

inline Prepare WithSettings(const std::string& text) {
  return [text](const TempDir& dir) { WriteFile(dir.File("A_Orvalek.orv"), text); };
}

// Settings of count months from 190001 on, the sums written with the
// decimal separator given.
inline std::string Months(int count, const char* share, const char* separator = ",") {
  std::string text = "[Startdaten]\r\nBuchungsmonat=190001\r\n";
  for (int i = 0; i < count; ++i) {
    const int year = 1900 + i / 12, month = 1 + i % 12;
    text += "[Monat" + std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month) +
            "]\r\nSumme=" + std::to_string(i) + separator + "25\r\nSozialanteil=" + share + "\r\n";
  }
  return text;
}

inline const char* const kOldA = "old A";
inline const char* const kOldB = "old B";

// Runs the program (orvexport unless told) once with the fault settings
// given, and a preload library unless it is ""; a series file that is a
// device (a full disk) is not read back. With traceCalls the run logs the
// calls it makes (ORV_CALL_LOG).
inline FaultRun RunWithFaults(const Prepare& prepare, const std::string& library,
                              std::vector<std::string> environment,
                              const std::string& program = ORV_EXPORT_BINARY,
                              const std::vector<std::string>& arguments = {}, bool traceCalls = false) {
  TempDir dir, logs;
  WriteFile(dir.File("OrvA.dat"), kOldA);
  WriteFile(dir.File("OrvB.dat"), kOldB);
  prepare(dir);
  const std::string log = logs.File("faults.log");
  if (!library.empty()) environment.push_back("LD_PRELOAD=" + library);
  environment.push_back("ORV_FAULT_LOG=" + log);
  const std::string callLog = logs.File("calls.log");
  if (traceCalls) environment.push_back("ORV_CALL_LOG=" + callLog);
  FaultRun run;
  run.result = RunProgram(program, {.directory = dir.path().string(),
                                    .environment = environment,
                                    .arguments = arguments,
                                    .timeLimit = 20});
  run.faults = Lines(ReadFile(log));
  if (traceCalls) run.calls = Lines(ReadFile(callLog));
  const auto series = [&](const char* name) {
    const std::filesystem::path path = dir.File(name);
    return std::filesystem::is_regular_file(path) ? ReadFile(path.string()) : std::string("(device)");
  };
  run.seriesA = series("OrvA.dat");
  run.seriesB = series("OrvB.dat");
  run.directory = std::filesystem::canonical(dir.path()).string();
  return run;
}

inline std::string RegexEscape(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// The failure report of a kind and a message, as a pattern: the module
// offset is the build's.
inline std::regex ReportOf(const std::string& kind, const std::string& message,
                           const std::string& module = "orvexport") {
  return std::regex("Exception " + kind + " in Modul " + module + " bei [0-9A-F]{8}\\.\r\n" +
                    RegexEscape(message) + "\r\n\r\n");
}

// The kind name in line 1 of a report.
inline std::string KindOf(const std::string& report) {
  std::smatch match;
  return std::regex_search(report, match, std::regex("^Exception (\\w+) in Modul")) ? match[1].str()
                                                                                    : "(none)";
}

// How many whole lines the text holds, and whether it ends at a line end.
inline size_t LineCount(const std::string& text) {
  size_t count = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
  return count;
}
inline bool EndsAtLineEnd(const std::string& text) { return text.empty() || text.ends_with("\r\n"); }
// The first n lines of a series file's text.
inline std::string FirstLines(const std::string& text, size_t n) {
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(0, at);
}

struct Write {
  bool toA;
  size_t bytes;
};

// The writes a clean run makes, worked out from its files alone: month by
// month the line of series A, then that of series B, each file writing a
// block as its 128th byte comes; then the rest of A at its close, then the
// rest of B, or, where a failure ends the run and the files are released,
// the rest of B first. None where the run left the earlier files.
inline std::vector<Write> WritesOf(const FaultRun& clean) {
  std::vector<Write> writes;
  if (clean.seriesA == kOldA) return writes;
  const std::vector<std::string> a = Lines(clean.seriesA), b = Lines(clean.seriesB);
  size_t heldA = 0, heldB = 0;
  const auto hand = [&](bool toA, size_t length) {
    size_t& held = toA ? heldA : heldB;
    held += length;
    if (held >= kSeriesBufferSize) {
      writes.push_back({toA, kSeriesBufferSize});
      held -= kSeriesBufferSize;
    }
  };
  for (size_t month = 0; month < a.size(); ++month) {
    hand(true, a[month].size() + 1);  // getline took the line feed
    if (month < b.size()) hand(false, b[month].size() + 1);
  }
  const bool failed = clean.result.status != 0;
  if (heldB > 0 && failed) writes.push_back({false, heldB});
  if (heldA > 0) writes.push_back({true, heldA});
  if (heldB > 0 && !failed) writes.push_back({false, heldB});
  return writes;
}

// Under an emulator every run of the program takes tens of milliseconds,
// under the sanitizers about seventy: there the loops fail every call near
// the start, then every seventh (every fourth), and all of those just
// before the end.
inline int FaultLoopStep() {
  if (!std::string_view(ORV_EMULATOR).empty()) return 7;
  return ORV_SANITIZED ? 4 : 1;
}

// Runs one(n) for the n-th call failed, n = 1, 2, ..., until a run meets no
// fault (one gives false), taking every FaultLoopStep()-th n after the
// first few and every n of the last stretch; gives the count of calls the
// run makes.
template <class One>
int EveryCallInTurn(One one, int step = FaultLoopStep()) {
  constexpr int kAllUpTo = 16;
  int faulted = 0, n = 1;
  for (; one(n); n += n < kAllUpTo ? 1 : step) faulted = n;
  for (int m = faulted + 1; m < n; ++m)
    if (!one(m)) return m - 1;
  return n - 1;
}

// What the loops met, for the closing lines of the test's output.
struct FaultCounts {
  int faults = 0, runs = 0, clean = 0;
  std::map<std::string, int> reports;
  void Note(const FaultRun& run) {
    ++runs;
    faults += static_cast<int>(run.faults.size());
    if (run.result.status == 0)
      ++clean;
    else
      ++reports[KindOf(run.result.err)];
  }
  std::string Text() const {
    std::string text = std::to_string(runs) + " runs, " + std::to_string(faults) + " faults injected, " +
                       std::to_string(clean) + " clean";
    for (const auto& [kind, count] : reports) text += ", " + std::to_string(count) + " " + kind;
    return text;
  }
};

}  // namespace orv::testing
