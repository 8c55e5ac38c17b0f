#include "platform/beside.h"

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/file_calls.h"

namespace orv::platform {
namespace {

// The folder part of a path, with its last separator; empty for a bare name.
std::string FolderPart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

std::vector<std::string> NamesBeside(const std::string& path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = fileCalls->FindFirstFileA((FolderPart(path) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  return names;
}

std::string PathBeside(const std::string& path, const std::string& name) { return FolderPart(path) + name; }

int32_t ProbeForWriting(const std::string& name) {
  // Opened as the run creates it, but only if it exists: the same sharing
  // and the same refusals (a read-only file, a folder, a file another
  // program writes), and nothing is cut or written.
  const HANDLE file = fileCalls->CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    fileCalls->CloseHandle(file);
    return 0;
  }
  const DWORD error = ::GetLastError();
  // Whether a folder takes a new file cannot be told without making one;
  // it is taken to.
  if (error == ERROR_FILE_NOT_FOUND) return 0;
  return static_cast<int32_t>(error);
}

}  // namespace orv::platform
