#pragma once

#include <string>
#include <vector>

namespace orv::testing {

struct RunOptions {
  std::string directory;  // the program's current directory
  std::vector<std::string> environment = {"LC_ALL=C"};
  std::vector<std::string> arguments;
  bool unprivileged = false;            // run as the user nobody
  unsigned long addressSpaceLimit = 0;  // bytes; 0 for none
  unsigned long fileSizeLimit = 0;      // bytes a file written may reach; 0 for none
  bool closeStandardError = false;
  bool standardErrorToClosedPipe = false;   // a reader that has gone away
  bool standardOutputToFullDisk = false;    // /dev/full
  bool standardOutputToClosedPipe = false;  // a reader that has gone away
  unsigned timeLimit = 0;                   // seconds until the run is killed; 0 for none
};

struct RunResult {
  int status = -1;  // the exit status, or -1 when the program did not exit
  int signal = 0;   // the signal that ended it, if one did
  std::string out, err;
};

// Runs a built program and waits for it.
RunResult RunProgram(const std::string& program, const RunOptions& options);

// Whether the run was ended from outside, as by SIGKILL or TerminateProcess
// with the status the test builds' fault table gives it.
bool EndedByKill(const RunResult& result);

inline RunResult RunExport(const RunOptions& options) { return RunProgram(ORV_EXPORT_BINARY, options); }
inline RunResult RunCheck(const RunOptions& options) { return RunProgram(ORV_CHECK_BINARY, options); }

}  // namespace orv::testing
