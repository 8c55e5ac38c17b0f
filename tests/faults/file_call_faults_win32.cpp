// The file calls of the Windows layer as the test builds make them: each
// one asks the fault plan first (see fault_plan.h), then, unless it is to
// fail, makes the system's call. A failed call gives the system's code for
// the errno value of the plan.

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "export/month_walk.h"
#include "fault_plan.h"
#include "platform/win32/file_calls.h"

namespace orv::faults {

// What TerminateProcess ends a killed run with, as a shell reports a
// SIGKILL.
constexpr UINT kKilledStatus = 137;

void AppendToFaultLog(const char* path, const char* line, size_t length) {
  const platform::FileCalls& system = platform::kSystemFileCalls;
  const HANDLE log = system.CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  (void)system.WriteFile(log, line, static_cast<DWORD>(length), &written, nullptr);
  system.CloseHandle(log);
}

namespace {

FaultPlan plan;

DWORD SystemCode(int error) {
  switch (error) {
    case ENOSPC:
      return ERROR_DISK_FULL;  // 112
    case EACCES:
      return ERROR_ACCESS_DENIED;  // 5
    case EBUSY:
      return ERROR_SHARING_VIOLATION;  // 32
    case EIO:
      return ERROR_IO_DEVICE;  // 1117
    default:
      return static_cast<DWORD>(error);
  }
}

int Code() { return static_cast<int>(SystemCode(plan.ErrnoValue())); }

// The handles open on the program's files, with the names they were opened
// under, for the log.
struct Named {
  HANDLE handle = INVALID_HANDLE_VALUE;
  char name[64] = {};
};
Named named[16];

const char* NameOf(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return name;
}
const char* NameOf(HANDLE handle) {
  for (const Named& n : named)
    if (n.handle == handle) return n.name;
  return nullptr;
}
void Forget(HANDLE handle) {
  for (Named& n : named)
    if (n.handle == handle) n.handle = INVALID_HANDLE_VALUE;
}

bool Failed() {
  ::SetLastError(SystemCode(plan.ErrnoValue()));
  return false;
}

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE model) {
  if (plan.Judge("open", NameOf(path), false, false, Code()) != Verdict::Pass) {
    Failed();
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle =
      platform::kSystemFileCalls.CreateFileA(path, access, share, security, creation, flags, model);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  for (Named& n : named) {
    if (n.handle != INVALID_HANDLE_VALUE) continue;
    n.handle = handle;
    std::strncpy(n.name, NameOf(path), sizeof n.name - 1);
    break;
  }
  return handle;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped) {
  if (plan.Judge("read", NameOf(file), false, false, Code()) != Verdict::Pass) return Failed();
  return platform::kSystemFileCalls.ReadFile(file, buffer, count, read, overlapped);
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED overlapped) {
  if (plan.KillsAtThisWrite()) ::TerminateProcess(::GetCurrentProcess(), kKilledStatus);
  switch (plan.Judge("write", NameOf(file), true, false, Code(), count)) {
    case Verdict::Pass:
      return platform::kSystemFileCalls.WriteFile(file, data, count, written, overlapped);
    case Verdict::Fail:
      return Failed();
    case Verdict::Half:
      return platform::kSystemFileCalls.WriteFile(file, data, count / 2, written, overlapped);
  }
  return Failed();
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  const Verdict verdict = plan.Judge("close", NameOf(handle), false, false, Code());
  Forget(handle);
  const BOOL closed = platform::kSystemFileCalls.CloseHandle(handle);
  return verdict == Verdict::Pass ? closed : Failed();
}

HANDLE WINAPI FindFirstFileA(LPCSTR path, LPWIN32_FIND_DATAA found) {
  if (plan.Judge("stat", NameOf(path), false, true, Code()) != Verdict::Pass) {
    Failed();
    return INVALID_HANDLE_VALUE;
  }
  return platform::kSystemFileCalls.FindFirstFileA(path, found);
}

DWORD WINAPI GetFileType(HANDLE file) {
  if (plan.Judge("fstat", NameOf(file), false, true, Code()) != Verdict::Pass) {
    Failed();
    return FILE_TYPE_UNKNOWN;
  }
  return platform::kSystemFileCalls.GetFileType(file);
}

BOOL WINAPI GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  if (plan.Judge("fstat", NameOf(file), false, true, Code()) != Verdict::Pass) return Failed();
  return platform::kSystemFileCalls.GetFileSizeEx(file, size);
}

const platform::FileCalls faultCalls = {CreateFileA,    ReadFile,    WriteFile,    CloseHandle,
                                        FindFirstFileA, GetFileType, GetFileSizeEx};

// Before main, so that every file call of the run meets the plan.
void KillAtMonth(int32_t counter) {
  if (counter == plan.KillAtMonth()) ::TerminateProcess(::GetCurrentProcess(), kKilledStatus);
}

[[maybe_unused]] const bool installed = [] {
  plan.Read();
  platform::fileCalls = &faultCalls;
  if (plan.KillAtMonth() >= 0) MonthWalk::enteredHook = &KillAtMonth;
  return true;
}();

}  // namespace
}  // namespace orv::faults
