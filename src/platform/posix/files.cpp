#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

#include "platform/platform.h"
#include "platform/posix/file_calls.h"
#include "platform/posix/io_codes.h"

namespace orv::platform {

const FileCalls kSystemFileCalls = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); },
    [](int fd, const void* data, size_t count) { return ::write(fd, data, count); },
    [](int fd) { return ::close(fd); },
    [](const char* path, struct stat* info) { return ::stat(path, info); },
    [](int fd, struct stat* info) { return ::fstat(fd, info); },
    [](const char* path, struct stat* info) { return ::lstat(path, info); },
};
constinit const FileCalls* fileCalls = &kSystemFileCalls;

namespace {

// ENOTDIR: a part of the path is no directory, so nothing of that name can
// exist. The settings file's name has no directory part, so it never comes
// up in a run.
bool NoEntry(int error) { return error == ENOENT || error == ENOTDIR; }

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) fileCalls->Close(fd);
  }
};

// Reads up to count bytes; fewer when the file shrank since its size was
// taken.
bool ReadUpTo(int fd, char* buffer, size_t count, size_t& read, ReadWatcher* watcher) {
  read = 0;
  while (read < count) {
    const size_t want = watcher != nullptr ? std::min(count - read, kWatchedStretch) : count - read;
    const ssize_t n = fileCalls->Read(fd, buffer + read, want);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (watcher != nullptr) watcher->Read(buffer + read, static_cast<size_t>(n));
    read += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Entry LookUpEntry(const std::string& name) {
  struct stat info;
  if (fileCalls->Stat(name.c_str(), &info) == 0)
    return Entry{S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::File, 0};
  const int error = errno;
  if (!NoEntry(error)) return Entry{EntryKind::Unreadable, error};
  // A symbolic link whose target is missing is an entry all the same.
  if (fileCalls->LinkStat(name.c_str(), &info) == 0) return Entry{EntryKind::Unreadable, error};
  if (NoEntry(errno)) return Entry{EntryKind::Missing, errno};
  return Entry{EntryKind::Unreadable, errno};
}

namespace {

// Advises the system of the pages of the given size that lie wholly within
// the size bytes from p; a kernel without the advice refuses it, and the
// pages then come as they are touched.
[[maybe_unused]] void AdviseWholePages(void* p, size_t size, uintptr_t page, int advice) {
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + size) & ~(page - 1);
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

}  // namespace

void ProvidePages(void* p, size_t size) {
#if defined(MADV_POPULATE_WRITE)
  // Pages of 16 or 64 KiB are common on AArch64.
  static const uintptr_t kPage = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<uintptr_t>(page) : uintptr_t{4096};
  }();
  AdviseWholePages(p, size, kPage, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)size;
#endif
}

void PreferLargePages(void* p, size_t size) {
#if defined(MADV_HUGEPAGE)
  AdviseWholePages(p, size, kLargePage, MADV_HUGEPAGE);
#else
  (void)p;
  (void)size;
#endif
}

FileText ReadWholeFile(const std::string& name, ReadWatcher* watcher) {
  FileText text;
  Descriptor file;
  // O_NONBLOCK: a FIFO in the file's place must not hang the program.
  do {
    file.fd = fileCalls->Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  } while (file.fd < 0 && errno == EINTR);
  if (file.fd < 0) {
    text.error = errno;
    return text;
  }
  struct stat info;
  if (fileCalls->FileStat(file.fd, &info) != 0) {
    text.error = errno;
    return text;
  }
  const auto length = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  // On a 32-bit system a file can be larger than any memory request.
  if (length > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
  const auto size = static_cast<size_t>(length);
  if (size == 0) return text;
  text.bytes = NewTextBytes(size);
  ProvidePages(text.bytes.get(), size);
  if (!ReadUpTo(file.fd, text.bytes.get(), size, text.size, watcher)) {
    text.error = errno;
    text.bytes.reset();
    text.size = 0;
  }
  return text;
}

std::string FullPathName(const std::string& name) {
  if (!name.empty() && name[0] == '/') return FromSystemText(name);
  char directory[PATH_MAX];
  if (::getcwd(directory, sizeof directory) == nullptr) return FromSystemText(name);
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return FromSystemText(path);
}

int32_t CreateForWriting(const std::string& name, WriteHandle& handle) {
  int fd;
  do {
    fd = fileCalls->Open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return IoCodeFromErrno(errno);
  struct stat info;
  if (fileCalls->FileStat(fd, &info) != 0) {
    fileCalls->Close(fd);
    return 105;  // the kind of the opened file cannot be told
  }
  handle.value = fd;
  return 0;
}

int32_t WriteBlock(WriteHandle handle, const char* data, size_t count) {
  const auto fd = static_cast<int>(handle.value);
  while (count > 0) {
    const ssize_t n = fileCalls->Write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoCodeFromErrno(errno);
    }
    if (n == 0) return IoCodeFromErrno(ENOSPC);
    data += n;
    count -= static_cast<size_t>(n);
  }
  return 0;
}

int32_t CloseWriteHandle(WriteHandle handle) {
  // The descriptor is gone after close even when it reports EINTR.
  if (fileCalls->Close(static_cast<int>(handle.value)) != 0 && errno != EINTR) return IoCodeFromErrno(errno);
  return 0;
}

}  // namespace orv::platform
