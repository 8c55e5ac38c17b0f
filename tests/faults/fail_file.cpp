// A preload library for the tests: fails the N-th file call that the
// program makes on its own files, once or from then on.
//
//   ORV_FAIL_FILE_AT=N      the call to fail, counting from 1; 0 or unset: none
//   ORV_FAIL_FILE_FROM=1    every call from the N-th on fails
//   ORV_FAIL_FILE_ERRNO=e   the error number the failed calls give
//   ORV_FAIL_FILE_HALF=1    count writes only: the N-th writes half its
//                           bytes; with FROM, the writes after it fail
//   ORV_FAULT_LOG=path      one line per failed call: "file CALL NAME ERRNO",
//                           for a write with its byte count: "file write
//                           OrvA.dat 28 128" or "file write OrvA.dat half 128"
//
// Counted are open, stat, lstat, fstat, read, write and close, in every form
// the C library exports, on the names A_Orvalek.orv, OrvA.dat and OrvB.dat
// and on descriptors opened under them. The loader, the locale and message
// catalogs and standard error are left alone: their calls are not the
// program's own file handling. A stat call is never interrupted, so with
// EINTR it passes uncounted. A failed close still closes, as the kernel does.

#include <errno.h>
#include <stdarg.h>
#include <sys/stat.h>

#include <cstring>

#include "fault_log.h"

namespace {

bool g_armed = false;
unsigned long g_count = 0, g_failAt = 0;
bool g_failFrom = false, g_half = false;
int g_errno = EIO;

constexpr int kMaxDescriptor = 1024;
const char* g_names[kMaxDescriptor] = {};

const char* OwnName(const char* path) {
  if (path == nullptr) return nullptr;
  const char* slash = strrchr(path, '/');
  const char* base = slash != nullptr ? slash + 1 : path;
  for (const char* name : {"A_Orvalek.orv", "OrvA.dat", "OrvB.dat"})
    if (strcmp(base, name) == 0) return name;
  return nullptr;
}

const char* NameOf(int fd) { return fd >= 0 && fd < kMaxDescriptor ? g_names[fd] : nullptr; }

// An empty path names the descriptor itself.
const char* NameAt(int dirfd, const char* path) { return path[0] == '\0' ? NameOf(dirfd) : OwnName(path); }

enum class Verdict { Pass, Fail, Half };

Verdict Judge(const char* call, const char* name, bool isWrite, bool isStat, size_t count = 0) {
  if (!g_armed || name == nullptr) return Verdict::Pass;
  if (g_half && !isWrite) return Verdict::Pass;
  // Not counted either, so that the N-th call is one that can be
  // interrupted, and a run that meets no fault has made fewer than N.
  if (g_errno == EINTR && isStat) return Verdict::Pass;
  ++g_count;
  if (g_failAt == 0 || g_count < g_failAt || (g_count > g_failAt && !g_failFrom)) return Verdict::Pass;
  const bool half = g_half && g_count == g_failAt;
  char detail[64] = "half";
  if (!half) orv::faults::DecimalText(static_cast<unsigned long>(g_errno), detail);
  if (isWrite) {
    char bytes[24];
    orv::faults::DecimalText(count, bytes);
    strcat(detail, " ");
    strcat(detail, bytes);
  }
  char what[64] = "file ";
  strncat(what, call, sizeof what - 6);
  orv::faults::LogFault(what, name, detail);
  return half ? Verdict::Half : Verdict::Fail;
}

template <class Function>
Function Real(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

int Failed() {
  errno = g_errno;
  return -1;
}

int Track(int fd, const char* name) {
  if (fd >= 0 && fd < kMaxDescriptor) g_names[fd] = name;
  return fd;
}

orv::faults::MainFunction g_main = nullptr;

int ArmedMain(int argc, char** argv, char** envp) {
  g_failAt = orv::faults::EnvNumber("ORV_FAIL_FILE_AT");
  g_failFrom = orv::faults::EnvNumber("ORV_FAIL_FILE_FROM") != 0;
  g_half = orv::faults::EnvNumber("ORV_FAIL_FILE_HALF") != 0;
  if (getenv("ORV_FAIL_FILE_ERRNO") != nullptr) g_errno = static_cast<int>(orv::faults::EnvNumber("ORV_FAIL_FILE_ERRNO"));
  g_armed = true;
  return g_main(argc, argv, envp);
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int OpenAt(const char* call, int dirfd, const char* path, int flags, mode_t mode) {
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  const char* name = OwnName(path);
  if (Judge(call, name, false, false) != Verdict::Pass) return Failed();
  return Track(real(dirfd, path, flags, mode), name);
}

}  // namespace

extern "C" {

int __libc_start_main(orv::faults::MainFunction main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd) {
  g_main = main;
  const auto real = Real<orv::faults::StartMain>("__libc_start_main");
  return real(ArmedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("open", AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("open", AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("open", dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("open", dirfd, path, flags, mode);
}
int __open_2(const char* path, int flags) { return OpenAt("open", AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return OpenAt("open", AT_FDCWD, path, flags, 0); }
int __openat_2(int dirfd, const char* path, int flags) { return OpenAt("open", dirfd, path, flags, 0); }
int __openat64_2(int dirfd, const char* path, int flags) { return OpenAt("open", dirfd, path, flags, 0); }
int creat(const char* path, mode_t mode) { return OpenAt("open", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return OpenAt("open", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

#define ORV_PATH_STAT(symbol, call, Info)                                   \
  int symbol(const char* path, struct Info* info) {                       \
    static const auto real = Real<int (*)(const char*, struct Info*)>(#symbol); \
    if (Judge(call, OwnName(path), false, true) != Verdict::Pass) return Failed(); \
    return real(path, info);                                              \
  }
ORV_PATH_STAT(stat, "stat", stat)
ORV_PATH_STAT(stat64, "stat", stat64)
ORV_PATH_STAT(lstat, "lstat", stat)
ORV_PATH_STAT(lstat64, "lstat", stat64)
#undef ORV_PATH_STAT

int fstat(int fd, struct stat* info) {
  static const auto real = Real<int (*)(int, struct stat*)>("fstat");
  if (Judge("fstat", NameOf(fd), false, true) != Verdict::Pass) return Failed();
  return real(fd, info);
}
int fstat64(int fd, struct stat64* info) {
  static const auto real = Real<int (*)(int, struct stat64*)>("fstat64");
  if (Judge("fstat", NameOf(fd), false, true) != Verdict::Pass) return Failed();
  return real(fd, info);
}
int fstatat(int dirfd, const char* path, struct stat* info, int flags) {
  static const auto real = Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
  const char* name = NameAt(dirfd, path);
  if (Judge("stat", name, false, true) != Verdict::Pass) return Failed();
  return real(dirfd, path, info, flags);
}
int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) {
  static const auto real = Real<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  const char* name = NameAt(dirfd, path);
  if (Judge("stat", name, false, true) != Verdict::Pass) return Failed();
  return real(dirfd, path, info, flags);
}
int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* info) {
  static const auto real = Real<int (*)(int, const char*, int, unsigned, struct statx*)>("statx");
  const char* name = NameAt(dirfd, path);
  if (Judge("stat", name, false, true) != Verdict::Pass) return Failed();
  return real(dirfd, path, flags, mask, info);
}
// The entry points of programs built against a C library before 2.33.
int __xstat(int version, const char* path, struct stat* info) {
  static const auto real = Real<int (*)(int, const char*, struct stat*)>("__xstat");
  if (Judge("stat", OwnName(path), false, true) != Verdict::Pass) return Failed();
  return real(version, path, info);
}
int __lxstat(int version, const char* path, struct stat* info) {
  static const auto real = Real<int (*)(int, const char*, struct stat*)>("__lxstat");
  if (Judge("lstat", OwnName(path), false, true) != Verdict::Pass) return Failed();
  return real(version, path, info);
}
int __fxstat(int version, int fd, struct stat* info) {
  static const auto real = Real<int (*)(int, int, struct stat*)>("__fxstat");
  if (Judge("fstat", NameOf(fd), false, true) != Verdict::Pass) return Failed();
  return real(version, fd, info);
}

ssize_t read(int fd, void* buffer, size_t count) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  if (Judge("read", NameOf(fd), false, false) != Verdict::Pass) return Failed();
  return real(fd, buffer, count);
}

ssize_t write(int fd, const void* data, size_t count) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  switch (Judge("write", NameOf(fd), true, false, count)) {
    case Verdict::Pass: return real(fd, data, count);
    case Verdict::Fail: return Failed();
    case Verdict::Half: return real(fd, data, count / 2);
  }
  return Failed();
}

int close(int fd) {
  static const auto real = Real<int (*)(int)>("close");
  const Verdict verdict = Judge("close", NameOf(fd), false, false);
  if (fd >= 0 && fd < kMaxDescriptor) g_names[fd] = nullptr;
  const int result = real(fd);
  return verdict == Verdict::Pass ? result : Failed();
}

}  // extern "C"
