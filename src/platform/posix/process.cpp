/*
 * Readies the standard descriptors and signals, records the executable's name and address range in
 * g_module, and writes to descriptors 1 and 2 with no buffer between. Until PrepareModuleInfo has
 * run, begin and end are both 0, so ModuleOffset refuses any address. The two writers carry on
 * after a partial write and retry one interrupted by a signal.
 */
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace orv::platform {
namespace {

struct Module {
  char name[261] = "orvexport";
  uintptr_t begin = 0;  // load address
  uintptr_t end = 0;
} g_module;

int FindExecutable(struct dl_phdr_info* info, size_t, void*) {
  // The first object reported is the executable itself.
  uintptr_t low = UINTPTR_MAX, high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (start < low) low = start;
    if (start + segment.p_memsz > high) high = start + segment.p_memsz;
  }
  if (low != UINTPTR_MAX) {
    // Rounded down to a page start: with pages of 4096 bytes, 0x401040 becomes 0x401000.
    g_module.begin = low & ~static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE) - 1);
    g_module.end = high;
  }
  // A nonzero result ends dl_iterate_phdr, so the shared libraries listed next cannot overwrite
  // the range.
  return 1;
}

}  // namespace

void PrepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // Filling a closed descriptor keeps a file opened later from getting number 0, 1 or 2 and
      // taking in the stream's output.
      const int opened = ::open("/dev/null", O_RDWR);
      if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
      }
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit then fails with EFBIG and ends the run
  // with its report, instead of killing the process without one.
  ::signal(SIGXFSZ, SIG_IGN);
}

void PrepareModuleInfo() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    const std::string name = FromSystemText(slash != nullptr ? slash + 1 : path);
    // At most 260 bytes are copied, so the array's last byte stays 0 and ends a name that is cut.
    std::strncpy(g_module.name, name.c_str(), sizeof g_module.name - 1);
  }
  ::dl_iterate_phdr(FindExecutable, nullptr);
}

const char* ModuleName() { return g_module.name; }

bool ModuleOffset(const void* address, uintptr_t& offset) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  if (at < g_module.begin || at >= g_module.end) return false;
  offset = at - g_module.begin;
  return true;
}

void WriteStandardError(const char* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(2, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    count -= static_cast<size_t>(n);
  }
}

OutputResult WriteStandardOutput(const char* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(1, data, count);
    if (n < 0 && errno == EINTR) continue;
    // Reached only because PrepareStandardStreams ignores SIGPIPE, which would otherwise end the
    // process here.
    if (n < 0 && errno == EPIPE) return OutputResult::ReaderGone;
    if (n <= 0) return OutputResult::Failed;
    data += n;
    count -= static_cast<size_t>(n);
  }
  return OutputResult::Written;
}

}  // namespace orv::platform
