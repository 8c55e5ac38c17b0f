#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/terminal.h"
#include "platform/win32/console_calls.h"

namespace orv {
namespace {

// The console as a test sets it up: which standard handles are consoles,
// how many processes share the console, what is typed.
struct FakeConsole {
  HANDLE input = reinterpret_cast<HANDLE>(0x10);
  HANDLE output = reinterpret_cast<HANDLE>(0x20);
  bool inputIsConsole = true;
  bool outputIsConsole = true;
  DWORD processes = 1;  // 0: the call fails
  std::string typed;    // what ReadConsoleA hands out, a few bytes a call
  size_t reads = 0;
};
FakeConsole fake;

// Named functions, as the calls are WINAPI, which a lambda is not on
// 32-bit Windows.
HANDLE WINAPI FakeStdHandle(DWORD which) {
  return which == STD_INPUT_HANDLE ? fake.input : which == STD_OUTPUT_HANDLE ? fake.output : nullptr;
}
BOOL WINAPI FakeConsoleMode(HANDLE handle, LPDWORD mode) {
  *mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  if (handle == fake.input) return fake.inputIsConsole;
  if (handle == fake.output) return fake.outputIsConsole;
  return FALSE;
}
DWORD WINAPI FakeProcessList(LPDWORD list, DWORD count) {
  for (DWORD i = 0; i < count && i < fake.processes; ++i) list[i] = 100 + i;
  return fake.processes;
}
BOOL WINAPI FakeReadConsole(HANDLE, LPVOID buffer, DWORD size, LPDWORD read, LPVOID) {
  ++fake.reads;
  if (fake.typed.empty()) return FALSE;
  const size_t n = fake.typed.size() < 3 ? fake.typed.size() : 3;
  if (n > size) return FALSE;
  fake.typed.copy(static_cast<char*>(buffer), n);
  fake.typed.erase(0, n);
  *read = static_cast<DWORD>(n);
  return TRUE;
}

const platform::ConsoleCalls kFakeCalls = {FakeStdHandle, FakeConsoleMode, FakeProcessList, FakeReadConsole};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeConsole();
    platform::consoleCalls = &kFakeCalls;
  }
  void TearDown() override { platform::consoleCalls = &platform::kSystemConsoleCalls; }
};

// Only a console of its own, with input and output on it, closes at the
// end: as Explorer starts a program, by a double-click or a dropped file.
TEST_F(ConsoleTest, TheWindowClosesAtTheEndOnlyInAConsoleOfItsOwn) {
  const struct {
    const char* name;
    void (*set)(FakeConsole&);
    bool closes;
  } cases[] = {
      {"started from Explorer", [](FakeConsole&) {}, true},
      {"started from cmd", [](FakeConsole& f) { f.processes = 2; }, false},
      {"started by a script in PowerShell", [](FakeConsole& f) { f.processes = 3; }, false},
      {"output redirected", [](FakeConsole& f) { f.outputIsConsole = false; }, false},
      {"input not a console", [](FakeConsole& f) { f.inputIsConsole = false; }, false},
      {"no standard output", [](FakeConsole& f) { f.output = nullptr; }, false},
      {"no standard input", [](FakeConsole& f) { f.input = INVALID_HANDLE_VALUE; }, false},
      {"the process list unknown", [](FakeConsole& f) { f.processes = 0; }, false},
  };
  for (const auto& c : cases) {
    fake = FakeConsole();
    c.set(fake);
    EXPECT_EQ(platform::ConsoleClosesAtEnd(), c.closes) << c.name;
  }
}

TEST_F(ConsoleTest, TheWaitEndsWithTheFirstLineOrTheEndOfInput) {
  fake.typed = "abcdefg\r\nmore";
  platform::WaitForEnter();
  EXPECT_EQ(fake.reads, 3u);  // "abc", "def", "g\r\n"
  EXPECT_EQ(fake.typed, "more");
  fake.typed = "";
  fake.reads = 0;
  platform::WaitForEnter();
  EXPECT_EQ(fake.reads, 1u);
}

// The real console of a test run under Wine is no console of the test's
// own: its output goes to CTest.
TEST(SystemConsole, ATestRunIsNoConsoleOfItsOwn) { EXPECT_FALSE(platform::ConsoleClosesAtEnd()); }

}  // namespace
}  // namespace orv
