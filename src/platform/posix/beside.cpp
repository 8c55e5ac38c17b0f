#include "platform/beside.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/file_calls.h"
#include "platform/posix/io_codes.h"

namespace orv::platform {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> NamesBeside(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(FolderOf(path).c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  return names;
}

std::string PathBeside(const std::string& path, const std::string& name) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

int32_t ProbeForWriting(const std::string& name) {
  // Opened for appending, an existing file keeps its bytes and its times;
  // the refusals are those of opening it to be cut (EISDIR, EACCES, EROFS,
  // ETXTBSY). O_NONBLOCK: a FIFO without a reader must not hang the check.
  int fd;
  do {
    fd = fileCalls->Open(name.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    fileCalls->Close(fd);
    return 0;
  }
  if (errno == ENXIO) return 0;  // a FIFO, which the run waits on
  if (errno != ENOENT) return IoCodeFromErrno(errno);
  // A new file needs a folder the user may write and search.
  if (::access(FolderOf(name).c_str(), W_OK | X_OK) != 0) return IoCodeFromErrno(errno);
  return 0;
}

}  // namespace orv::platform
