// The file calls of the POSIX layer as the test builds make them: each one
// asks the fault plan first (see fault_plan.h), then, unless it is to fail,
// makes the system's call.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "export/month_walk.h"
#include "fault_plan.h"
#include "platform/posix/file_calls.h"

namespace orv::faults {

void AppendToFaultLog(const char* path, const char* line, size_t length) {
  const platform::FileCalls& system = platform::kSystemFileCalls;
  const int fd = system.Open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  (void)system.Write(fd, line, length);
  system.Close(fd);
}

namespace {

FaultPlan plan;

constexpr int kMaxDescriptor = 1024;
char names[kMaxDescriptor][64] = {};

// The name a path ends in, kept for the log of the calls on what it opens.
const char* NameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}
const char* NameOf(int fd) {
  return fd >= 0 && fd < kMaxDescriptor && names[fd][0] != '\0' ? names[fd] : nullptr;
}

int Failed() {
  errno = plan.ErrnoValue();
  return -1;
}

int Open(const char* path, int flags, mode_t mode) {
  if (plan.Judge("open", NameOf(path), false, false, plan.ErrnoValue()) != Verdict::Pass) return Failed();
  const int fd = platform::kSystemFileCalls.Open(path, flags, mode);
  // The log's own descriptor is opened past the table, so the names stay
  // those of the program's files.
  if (fd >= 0 && fd < kMaxDescriptor) {
    std::strncpy(names[fd], NameOf(path), sizeof names[fd] - 1);
    names[fd][sizeof names[fd] - 1] = '\0';
  }
  return fd;
}

ssize_t Read(int fd, void* buffer, size_t count) {
  if (plan.Judge("read", NameOf(fd), false, false, plan.ErrnoValue()) != Verdict::Pass) return Failed();
  return platform::kSystemFileCalls.Read(fd, buffer, count);
}

ssize_t Write(int fd, const void* data, size_t count) {
  if (plan.KillsAtThisWrite()) ::kill(::getpid(), SIGKILL);
  switch (plan.Judge("write", NameOf(fd), true, false, plan.ErrnoValue(), count)) {
    case Verdict::Pass:
      return platform::kSystemFileCalls.Write(fd, data, count);
    case Verdict::Fail:
      return Failed();
    case Verdict::Half:
      return platform::kSystemFileCalls.Write(fd, data, count / 2);
  }
  return Failed();
}

int Close(int fd) {
  const Verdict verdict = plan.Judge("close", NameOf(fd), false, false, plan.ErrnoValue());
  if (fd >= 0 && fd < kMaxDescriptor) names[fd][0] = '\0';
  const int result = platform::kSystemFileCalls.Close(fd);
  return verdict == Verdict::Pass ? result : Failed();
}

int Stat(const char* path, struct stat* info) {
  if (plan.Judge("stat", NameOf(path), false, true, plan.ErrnoValue()) != Verdict::Pass) return Failed();
  return platform::kSystemFileCalls.Stat(path, info);
}

int FileStat(int fd, struct stat* info) {
  if (plan.Judge("fstat", NameOf(fd), false, true, plan.ErrnoValue()) != Verdict::Pass) return Failed();
  return platform::kSystemFileCalls.FileStat(fd, info);
}

int LinkStat(const char* path, struct stat* info) {
  if (plan.Judge("lstat", NameOf(path), false, true, plan.ErrnoValue()) != Verdict::Pass) return Failed();
  return platform::kSystemFileCalls.LinkStat(path, info);
}

const platform::FileCalls faultCalls = {Open, Read, Write, Close, Stat, FileStat, LinkStat};

// Before main, so that every file call of the run meets the plan.
void KillAtMonth(int32_t counter) {
  if (counter == plan.KillAtMonth()) ::kill(::getpid(), SIGKILL);
}

[[maybe_unused]] const bool installed = [] {
  plan.Read();
  platform::fileCalls = &faultCalls;
  if (plan.KillAtMonth() >= 0) MonthWalk::enteredHook = &KillAtMonth;
  return true;
}();

}  // namespace
}  // namespace orv::faults
