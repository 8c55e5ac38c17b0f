#include "platform/terminal.h"

#include <windows.h>

#include "platform/win32/console_calls.h"

namespace orv::platform {

const ConsoleCalls kSystemConsoleCalls = {::GetStdHandle, ::GetConsoleMode, ::GetConsoleProcessList,
                                          ::ReadConsoleA};
constinit const ConsoleCalls* consoleCalls = &kSystemConsoleCalls;

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && consoleCalls->GetConsoleMode(handle, &mode);
}

}  // namespace

// Programs such as Notepad show a file of LF line ends as one long line;
// output is written with CR LF whether it goes to the console or not.
std::string_view TextLineEnd() { return "\r\n"; }

bool IsSystemHelpSwitch(std::string_view argument) { return argument == "/?"; }

// Explorer gives a console program a console of its own: the program is
// then the only process attached to it. A shell that started it is
// attached too.
bool ConsoleClosesAtEnd() {
  if (!IsConsole(consoleCalls->GetStdHandle(STD_INPUT_HANDLE)) ||
      !IsConsole(consoleCalls->GetStdHandle(STD_OUTPUT_HANDLE)))
    return false;
  DWORD processes[2];
  return consoleCalls->GetConsoleProcessList(processes, 2) == 1;
}

void WaitForEnter() {
  const HANDLE input = consoleCalls->GetStdHandle(STD_INPUT_HANDLE);
  char line[256];
  for (;;) {
    DWORD read = 0;
    if (!consoleCalls->ReadConsoleA(input, line, sizeof line, &read, nullptr) || read == 0) return;
    for (DWORD i = 0; i < read; ++i) {
      if (line[i] == '\n' || line[i] == '\r') return;
    }
  }
}

}  // namespace orv::platform
