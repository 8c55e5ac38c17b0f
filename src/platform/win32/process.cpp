#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace orv::platform {
namespace {

char g_moduleName[261] = "orvexport.exe";

}  // namespace

// Windows opens no file in the place of a missing standard handle, and a
// write to a pipe nobody reads fails without ending the process: nothing to
// prepare.
void PrepareStandardStreams() {}

void PrepareModuleInfo() {
  char path[MAX_PATH * 4];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return;
  path[length] = '\0';
  const char* backslash = std::strrchr(path, '\\');
  const char* name = backslash != nullptr ? backslash + 1 : path;
  const size_t kept =
      std::strlen(name) < sizeof g_moduleName - 1 ? std::strlen(name) : sizeof g_moduleName - 1;
  std::memcpy(g_moduleName, name, kept);
  g_moduleName[kept] = '\0';
}

const char* ModuleName() { return g_moduleName; }

bool ModuleOffset(const void* address, uintptr_t& offset) {
  MEMORY_BASIC_INFORMATION region;
  if (::VirtualQuery(address, &region, sizeof region) == 0) return false;
  // The executable's own handle is its load address.
  const void* base = ::GetModuleHandleA(nullptr);
  if (region.State != MEM_COMMIT || region.AllocationBase != base) return false;
  offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(base);
  return true;
}

void WriteStandardError(const char* data, size_t count) {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(error, data, static_cast<DWORD>(count), &written, nullptr);
}

OutputResult WriteStandardOutput(const char* data, size_t count) {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A process started without standard output has nowhere to write, as
  // one whose output goes to the null device.
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return OutputResult::Written;
  while (count > 0) {
    const DWORD piece = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!::WriteFile(output, data, piece, &written, nullptr)) {
      const DWORD error = ::GetLastError();
      return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? OutputResult::ReaderGone
                                                                  : OutputResult::Failed;
    }
    if (written == 0) return OutputResult::Failed;
    data += written;
    count -= written;
  }
  return OutputResult::Written;
}

}  // namespace orv::platform
