#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/file_calls.h"

namespace orv::platform {

const FileCalls kSystemFileCalls = {
    ::CreateFileA, ::ReadFile, ::WriteFile, ::CloseHandle, ::FindFirstFileA, ::GetFileType, ::GetFileSizeEx,
};
constinit const FileCalls* fileCalls = &kSystemFileCalls;

namespace {

struct OpenHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~OpenHandle() {
    if (handle != INVALID_HANDLE_VALUE) fileCalls->CloseHandle(handle);
  }
};

// ReadFile takes at most a DWORD of bytes a call; any settings file that
// fits in one call is read in one.
constexpr size_t kLargestRead = 0x40000000;

// Reads up to count bytes; fewer when the file shrank since its size was
// taken.
bool ReadUpTo(HANDLE file, char* buffer, size_t count, size_t& read, ReadWatcher* watcher) {
  read = 0;
  const size_t largest = watcher != nullptr ? kWatchedStretch : kLargestRead;
  while (read < count) {
    const size_t want = count - read < largest ? count - read : largest;
    DWORD got = 0;
    if (!fileCalls->ReadFile(file, buffer + read, static_cast<DWORD>(want), &got, nullptr)) return false;
    if (got == 0) break;
    if (watcher != nullptr) watcher->Read(buffer + read, got);
    read += got;
  }
  return true;
}

HANDLE FromWriteHandle(WriteHandle handle) { return reinterpret_cast<HANDLE>(handle.value); }

int32_t LastErrorCode() { return static_cast<int32_t>(::GetLastError()); }

}  // namespace

// The last-write time is not looked at: a settings file with an odd time
// stamp is still a settings file, and taking it for missing would end the
// run silently with empty series.
Entry LookUpEntry(const std::string& name) {
  WIN32_FIND_DATAA found;
  const HANDLE search = fileCalls->FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return Entry{EntryKind::Missing, static_cast<SystemError>(error)};
    return Entry{EntryKind::Unreadable, static_cast<SystemError>(error)};
  }
  ::FindClose(search);
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Entry{EntryKind::Directory, 0};
  return Entry{EntryKind::File, 0};
}

// Windows commits the pages as they are touched; there is nothing to ask.
void ProvidePages(void*, size_t) {}
// Large pages take a privilege users do not hold.
void PreferLargePages(void*, size_t) {}

FileText ReadWholeFile(const std::string& name, ReadWatcher* watcher) {
  FileText text;
  OpenHandle file;
  file.handle = fileCalls->CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file.handle == INVALID_HANDLE_VALUE) {
    text.error = static_cast<SystemError>(::GetLastError());
    return text;
  }
  LARGE_INTEGER size;
  if (!fileCalls->GetFileSizeEx(file.handle, &size)) {
    text.error = static_cast<SystemError>(::GetLastError());
    return text;
  }
  if (size.QuadPart <= 0) return text;
  const auto count = static_cast<size_t>(size.QuadPart);
  text.bytes = NewTextBytes(count);
  if (!ReadUpTo(file.handle, text.bytes.get(), count, text.size, watcher)) {
    text.error = static_cast<SystemError>(::GetLastError());
    text.bytes.reset();
    text.size = 0;
  }
  return text;
}

std::string FullPathName(const std::string& name) {
  char path[MAX_PATH];
  const DWORD length = ::GetFullPathNameA(name.c_str(), sizeof path, path, nullptr);
  if (length == 0) return name;
  if (length < sizeof path) return std::string(path, length);
  // Too long for MAX_PATH: length is the size needed, its end mark included.
  std::string longer(length, '\0');
  const DWORD written = ::GetFullPathNameA(name.c_str(), length, longer.data(), nullptr);
  if (written == 0 || written >= length) return name;
  longer.resize(written);
  return longer;
}

std::string ErrorText(SystemError error) {
  // A fixed buffer rather than FORMAT_MESSAGE_ALLOCATE_BUFFER: the system's
  // texts are short, and a failure for want of memory must still find words.
  char text[1024];
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  return std::string(text, length);
}

int32_t CreateForWriting(const std::string& name, WriteHandle& handle) {
  const HANDLE file = fileCalls->CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrorCode();
  if (fileCalls->GetFileType(file) == FILE_TYPE_UNKNOWN) {
    fileCalls->CloseHandle(file);
    return 105;  // the kind of the opened file cannot be told
  }
  handle.value = reinterpret_cast<intptr_t>(file);
  return 0;
}

int32_t WriteBlock(WriteHandle handle, const char* data, size_t count) {
  while (count > 0) {
    DWORD written = 0;
    if (!fileCalls->WriteFile(FromWriteHandle(handle), data, static_cast<DWORD>(count), &written, nullptr))
      return LastErrorCode();
    if (written == 0) return ERROR_DISK_FULL;
    data += written;
    count -= written;
  }
  return 0;
}

int32_t CloseWriteHandle(WriteHandle handle) {
  if (!fileCalls->CloseHandle(FromWriteHandle(handle))) return LastErrorCode();
  return 0;
}

}  // namespace orv::platform
