// Holds a file open the way another program would (a spreadsheet showing a
// series file, an editor writing the settings file) until told to let go.
//
//   hold_file PATH ACCESS SHARE READY RELEASE
//
// ACCESS is "read", "write" or "readwrite"; SHARE is "none", "read" or
// "readwrite". Once the file is open, the file READY is created; the
// program then waits until the file RELEASE exists (at most a minute) and
// closes PATH. Exit status 0, or 2 when PATH could not be opened, with the
// system's error number on standard error.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

DWORD Access(const char* name) {
  if (std::strcmp(name, "read") == 0) return GENERIC_READ;
  if (std::strcmp(name, "write") == 0) return GENERIC_WRITE;
  return GENERIC_READ | GENERIC_WRITE;
}

DWORD Share(const char* name) {
  if (std::strcmp(name, "none") == 0) return 0;
  if (std::strcmp(name, "read") == 0) return FILE_SHARE_READ;
  return FILE_SHARE_READ | FILE_SHARE_WRITE;
}

bool Exists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: hold_file PATH ACCESS SHARE READY RELEASE\n");
    return 3;
  }
  const HANDLE held = ::CreateFileA(argv[1], Access(argv[2]), Share(argv[3]), nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "%lu\n", ::GetLastError());
    return 2;
  }
  const HANDLE ready =
      ::CreateFileA(argv[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready != INVALID_HANDLE_VALUE) ::CloseHandle(ready);
  for (int waited = 0; waited < 60000 && !Exists(argv[5]); waited += 20) ::Sleep(20);
  ::CloseHandle(held);
  return 0;
}
