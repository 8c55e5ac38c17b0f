#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv::platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A new file of that name with those bytes and that mode, on the disk
// before it is used; never one that exists already, which may be the
// user's.
int WriteNewFile(const std::string& name, std::string_view bytes, mode_t mode) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int error = 0;
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(name.c_str());
  return error;
}

// The old file's bytes under the backup's name: a second name of the same
// file where the file system has them, else a copy.
int KeepBackup(const std::string& name, const std::string& backup, mode_t mode) {
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return errno;
  if (::link(name.c_str(), backup.c_str()) == 0) return 0;
  if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP)
    return errno;
  const FileText old = ReadWholeFile(name);
  if (old.error != 0) return old.error;
  return WriteNewFile(backup, std::string_view(old.bytes.get(), old.size), mode);
}

}  // namespace

Replaced ReplaceFileKeepingBackup(const std::string& name, const std::string& backup,
                                  std::string_view bytes) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return {errno, "write"};
  const mode_t mode = info.st_mode & 07777;
  const std::string fresh = name + ".neu";
  if (const int error = WriteNewFile(fresh, bytes, mode)) return {error, "write"};
  if (const int error = KeepBackup(name, backup, mode)) {
    ::unlink(fresh.c_str());
    return {error, "backup"};
  }
  if (::rename(fresh.c_str(), name.c_str()) != 0) {
    const int error = errno;
    ::unlink(fresh.c_str());
    return {error, "replace"};
  }
  return {};
}

}  // namespace orv::platform
