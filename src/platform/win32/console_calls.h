#pragma once

#include <windows.h>

namespace orv::platform {

// The console calls that decide whether the window closes at the end, in
// one table, so that a test can answer them as a console of its own, a
// shared one or a redirected handle would.
struct ConsoleCalls {
  decltype(&::GetStdHandle) GetStdHandle;
  decltype(&::GetConsoleMode) GetConsoleMode;
  decltype(&::GetConsoleProcessList) GetConsoleProcessList;
  decltype(&::ReadConsoleA) ReadConsoleA;
};

// The system's own calls.
extern const ConsoleCalls kSystemConsoleCalls;

// The table in use: the system's, unless a test set another.
extern const ConsoleCalls* consoleCalls;

}  // namespace orv::platform
