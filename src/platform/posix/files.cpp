#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <locale.h>
#include <string.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/io_codes.h"

namespace orv::platform {

EntryKind LookUpEntry(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return EntryKind::Missing;
  return S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::File;
}

ReadHandle OpenForReading(const std::string& name) {
  ReadHandle result;
  // O_NONBLOCK: a FIFO in the file's place must not hang the program.
  do {
    result.handle = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (result.handle < 0 && errno == EINTR);
  if (result.handle < 0) result.error = errno;
  return result;
}

bool FileSize(int handle, uint64_t& size, int& error) {
  struct stat info;
  if (::fstat(handle, &info) != 0) {
    error = errno;
    return false;
  }
  size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
  return true;
}

bool ReadAll(int handle, char* buffer, size_t count, size_t& read, int& error) {
  read = 0;
  while (read < count) {
    const ssize_t n = ::read(handle, buffer + read, count - read);
    if (n == 0) break;  // the file shrank since its size was taken
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    read += static_cast<size_t>(n);
  }
  return true;
}

void CloseReadHandle(int handle) { ::close(handle); }

std::string FullPathName(const std::string& name) {
  if (!name.empty() && name[0] == '/') return FromSystemText(name);
  char directory[PATH_MAX];
  if (::getcwd(directory, sizeof directory) == nullptr) return FromSystemText(name);
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return FromSystemText(path);
}

int32_t CreateForWriting(const std::string& name, int& handle) {
  do {
    handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return IoCodeFromErrno(errno);
  struct stat info;
  if (::fstat(handle, &info) != 0) {
    ::close(handle);
    handle = -1;
    return 105;  // the kind of the opened file cannot be told
  }
  return 0;
}

int32_t WriteBlock(int handle, const char* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(handle, data, count);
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

int32_t CloseWriteHandle(int handle) {
  // The descriptor is gone after close even when it reports EINTR.
  if (::close(handle) != 0 && errno != EINTR) return IoCodeFromErrno(errno);
  return 0;
}

std::string ErrorText(int error) {
  // In the user's language where the system has it.
  locale_t messages = ::newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(nullptr));
  if (messages == static_cast<locale_t>(nullptr)) return FromSystemText(::strerror(error));
  std::string text = ::strerror_l(error, messages);
  ::freelocale(messages);
  return FromSystemText(text);
}

}  // namespace orv::platform
