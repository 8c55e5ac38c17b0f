#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace orv::platform {

// The calls that open, examine, read, write and close the program's own
// files, gathered in one table so that a test build can put calls of its
// own in their place (to fail the N-th one as a full or failing disk
// would) and run every build's program under its faults, sanitizers and
// emulators included. The program's own build never replaces it; a call
// through it costs one indirect jump beside a system call.
struct FileCalls {
  int (*Open)(const char* path, int flags, mode_t mode);
  ssize_t (*Read)(int fd, void* buffer, size_t count);
  ssize_t (*Write)(int fd, const void* data, size_t count);
  int (*Close)(int fd);
  int (*Stat)(const char* path, struct stat* info);
  int (*FileStat)(int fd, struct stat* info);
  int (*LinkStat)(const char* path, struct stat* info);
};

// The system's own calls.
extern const FileCalls kSystemFileCalls;

// The table in use: the system's, unless a test build set another before
// main.
extern const FileCalls* fileCalls;

}  // namespace orv::platform
