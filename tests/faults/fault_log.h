#pragma once

// For the preload library of the allocation faults: arming at the
// program's main, and a log of the faults injected. Everything here goes
// straight to the kernel, so that the log neither allocates nor passes
// through the calls being failed.

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

#include "fault_plan.h"

namespace orv::faults {

// Appends the line "WHAT NAME DETAIL" to the file at path, if there is one.
inline void AppendToLog(const char* path, const char* what, const char* name, const char* detail) {
  if (path == nullptr) return;
  char line[256];
  size_t n = 0;
  for (const char* part : {what, " ", name, " ", detail, "\n"}) {
    const size_t length = strnlen(part, sizeof line - 1 - n);
    memcpy(line + n, part, length);
    n += length;
  }
  const long fd = syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  syscall(SYS_write, fd, line, n);
  syscall(SYS_close, fd);
}

// Appends one line to the file named by ORV_FAULT_LOG, if set.
inline void LogFault(const char* what, const char* name, const char* detail) {
  static const char* const path = getenv("ORV_FAULT_LOG");
  AppendToLog(path, what, name, detail);
}

using MainFunction = int (*)(int, char**, char**);
using StartMain = int (*)(MainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);

}  // namespace orv::faults
