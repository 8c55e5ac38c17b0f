#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/temp_dir.h"

namespace orv::testing {
namespace {

constexpr uid_t kNobody = 65534;

// The user nobody may not be able to reach the build tree: such runs use a
// copy of the program in a directory anyone may read.
std::string ProgramFor(const std::string& program, bool unprivileged, const TempDir& scratch) {
  if (!unprivileged) return program;
  const std::string copy = scratch.File(std::filesystem::path(program).filename().string());
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(copy, std::filesystem::perms(0755));
  return copy;
}

// The command that runs the program: through the emulator that runs the
// tests, when they are built for another processor.
std::vector<std::string> CommandFor(const std::string& program) {
  std::vector<std::string> command;
  std::istringstream emulator(ORV_EMULATOR);
  for (std::string word; emulator >> word;) command.push_back(word);
  command.push_back(program);
  return command;
}

// A coverage run collects the program's profile under a directory that
// every user may write, since a run as nobody cannot write the build tree.
// The profiler's own complaints go to a file there, not into the report.
// A run under a file-size limit cannot write its profile whole, and a
// profile cut short would spoil the others it is merged with: its profile
// goes to a directory of its own that is not merged.
void AddProfileDirectory(std::vector<std::string>& environment, bool fileSizeLimited) {
  const char* prefix = std::getenv("ORV_PROGRAM_GCOV_PREFIX");
  if (prefix == nullptr) return;
  const std::string directory = std::string(prefix) + (fileSizeLimited ? "/discarded" : "");
  environment.push_back("GCOV_PREFIX=" + directory);
  environment.push_back("GCOV_ERROR_FILE=" + directory +
                        (fileSizeLimited ? "-errors.log" : "/profile-errors.log"));
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

bool EndedByKill(const RunResult& result) { return result.status == -1 && result.signal == SIGKILL; }

RunResult RunProgram(const std::string& built, const RunOptions& options) {
  TempDir scratch;
  const std::string program = ProgramFor(built, options.unprivileged, scratch);
  const std::string outPath = scratch.File("stdout"), errPath = scratch.File("stderr");
  std::vector<std::string> argv = CommandFor(program);
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envp = options.environment;
  AddProfileDirectory(envp, options.fileSizeLimit != 0);
  std::vector<char*> args = Pointers(argv), env = Pointers(envp);

  int pipeEnds[2] = {-1, -1}, outPipeEnds[2] = {-1, -1};
  if (options.standardErrorToClosedPipe && ::pipe(pipeEnds) == 0) ::close(pipeEnds[0]);
  if (options.standardOutputToClosedPipe && ::pipe(outPipeEnds) == 0) ::close(outPipeEnds[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    if (options.standardOutputToFullDisk) {
      const int full = ::open("/dev/full", O_WRONLY);
      ::dup2(full, 1);
      ::close(full);
    }
    if (options.closeStandardError) ::close(2);
    if (pipeEnds[1] >= 0) ::dup2(pipeEnds[1], 2);
    if (outPipeEnds[1] >= 0) ::dup2(outPipeEnds[1], 1);
    if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
    if (options.addressSpaceLimit != 0) {
      const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (options.fileSizeLimit != 0) {
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.timeLimit != 0) ::alarm(options.timeLimit);  // outlives execve
    if (options.unprivileged &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(125);
    ::execve(argv[0].c_str(), args.data(), env.data());
    ::_exit(127);
  }
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  if (outPipeEnds[1] >= 0) ::close(outPipeEnds[1]);
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

}  // namespace orv::testing
