#pragma once

#include <string>
#include <vector>

namespace orv::testing {

struct RunOptions {
  std::string directory;                           // the program's current directory
  std::vector<std::string> environment = {"LC_ALL=C"};
  std::vector<std::string> arguments;
  bool unprivileged = false;                       // run as the user nobody
  unsigned long addressSpaceLimit = 0;             // bytes; 0 for none
  bool closeStandardError = false;
  bool standardErrorToClosedPipe = false;          // a reader that has gone away
  bool standardOutputToFullDisk = false;           // /dev/full
  bool standardOutputToClosedPipe = false;         // a reader that has gone away
};

struct RunResult {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out, err;
};

// Runs a built program and waits for it.
RunResult RunProgram(const std::string& program, const RunOptions& options);

inline RunResult RunExport(const RunOptions& options) { return RunProgram(ORV_EXPORT_BINARY, options); }
inline RunResult RunCheck(const RunOptions& options) { return RunProgram(ORV_CHECK_BINARY, options); }

}  // namespace orv::testing
