#pragma once

#include <windows.h>

namespace orv::platform {

// The calls that look up, open, read, write and close the program's own
// files, gathered in one table so that a test build can put calls of its
// own in their place (to fail the N-th one as a full disk or another
// program holding the file would) and run the program under its faults
// under Wine too. The program's own build never replaces it; a call
// through it costs one indirect jump beside a system call.
struct FileCalls {
  decltype(&::CreateFileA) CreateFileA;
  decltype(&::ReadFile) ReadFile;
  decltype(&::WriteFile) WriteFile;
  decltype(&::CloseHandle) CloseHandle;
  decltype(&::FindFirstFileA) FindFirstFileA;
  decltype(&::GetFileType) GetFileType;
  decltype(&::GetFileSizeEx) GetFileSizeEx;
};

// The system's own calls.
extern const FileCalls kSystemFileCalls;

// The table in use: the system's, unless a test build set another before
// main.
extern const FileCalls* fileCalls;

}  // namespace orv::platform
