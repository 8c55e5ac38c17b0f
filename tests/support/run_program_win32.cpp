#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orv::testing {
namespace {

// The status the test builds' fault table ends a killed run with.
constexpr DWORD kKilledStatus = 137;

// A path of the build tree, which the build gives in its Unix form: under
// Wine the whole Unix file system is drive Z.
std::string WindowsPath(std::string path) {
  if (path.empty() || path[0] != '/') return path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return "Z:" + path;
}

// The tests' own environment with the run's settings over it: Windows
// programs need some of its variables to start at all.
std::string EnvironmentBlock(const std::vector<std::string>& settings) {
  std::string block;
  const auto overridden = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& s : settings)
      if (s.size() >= name.size() && _strnicmp(s.c_str(), name.c_str(), name.size()) == 0) return true;
    return false;
  };
  char* const own = ::GetEnvironmentStringsA();
  for (const char* entry = own; *entry != '\0'; entry += std::strlen(entry) + 1)
    if (entry[0] == '=' || !overridden(entry)) block.append(entry).push_back('\0');
  ::FreeEnvironmentStringsA(own);
  for (const std::string& s : settings) block.append(s).push_back('\0');
  block.push_back('\0');
  return block;
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool EndedByKill(const RunResult& result) { return result.status == static_cast<int>(kKilledStatus); }

// Only what the fault loops ask for: a directory, an environment, a time
// limit.
RunResult RunProgram(const std::string& program, const RunOptions& options) {
  TempDir scratch;
  const std::string outPath = scratch.File("stdout"), errPath = scratch.File("stderr");
  const HANDLE out = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE in = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in;
  start.hStdOutput = out;
  start.hStdError = err;
  std::string command = "\"" + WindowsPath(program) + "\"";
  for (const std::string& a : options.arguments) command += " " + a;
  std::string environment = EnvironmentBlock(options.environment);
  PROCESS_INFORMATION process{};
  RunResult result;
  // Wine under load now and then fails to start a process with an internal
  // error that a second try does not meet; the program has not run then.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                               options.directory.c_str(), &start, &process);
    if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
  ::CloseHandle(in);
  if (!started) {
    result.err = "CreateProcess: " + std::to_string(::GetLastError());
    return result;
  }
  const DWORD limit = options.timeLimit != 0 ? options.timeLimit * 1000 : INFINITE;
  if (::WaitForSingleObject(process.hProcess, limit) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 0xDEAD);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  result.status = static_cast<int>(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

}  // namespace orv::testing
