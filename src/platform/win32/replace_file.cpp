/*
 * Puts new bytes in place of a file's old ones and keeps the old content as a backup. The new
 * bytes go to a sibling file first, the old file is copied to the backup next, and the sibling is
 * moved over the name last, so a failure before the move leaves the old file as it was. The result
 * carries the system's error and a word for the step that failed.
 */
#include "platform/replace_file.h"

#include <windows.h>

namespace orv::platform {
namespace {

// A new file of that name with those bytes, on the disk before it is used;
// never one that exists already, which may be the user's.
DWORD WriteNewFile(const std::string& name, std::string_view bytes) {
  const HANDLE file =
      ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError();
  DWORD error = 0;
  while (!bytes.empty() && error == 0) {
    // WriteFile takes its count as a DWORD: 2.5 GiB go out as 1, 1 and 0.5 GiB.
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
      error = ::GetLastError();
    else if (written == 0)
      error = ERROR_DISK_FULL;
    bytes.remove_prefix(written);
  }
  if (error == 0 && !::FlushFileBuffers(file)) error = ::GetLastError();
  if (!::CloseHandle(file) && error == 0) error = ::GetLastError();
  // Only after the close, as the handle shares nothing and would block the delete.
  if (error != 0) ::DeleteFileA(name.c_str());
  return error;
}

}  // namespace

Replaced ReplaceFileKeepingBackup(const std::string& name, const std::string& backup,
                                  std::string_view bytes) {
  if (::GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES)
    return {static_cast<SystemError>(::GetLastError()), "write"};
  const std::string fresh = name + ".neu";
  if (const DWORD error = WriteNewFile(fresh, bytes)) return {static_cast<SystemError>(error), "write"};
  if (!::CopyFileA(name.c_str(), backup.c_str(), FALSE)) {
    // Fetched before DeleteFileA, which can set a last error of its own.
    const DWORD error = ::GetLastError();
    ::DeleteFileA(fresh.c_str());
    return {static_cast<SystemError>(error), "backup"};
  }
  if (!::MoveFileExA(fresh.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(fresh.c_str());
    return {static_cast<SystemError>(error), "replace"};
  }
  return {};
}

}  // namespace orv::platform
