// Runs one command line the way gnuplot for Windows runs system() and a
// data file "< command": through _popen, that is cmd.exe /c with the line
// as it is, and copies what the command prints to standard output.
//
//   pipe_command FILE
//
// FILE holds the command line (a line end after it is dropped), so that no
// shell or Wine quoting comes between the test and cmd. Exit status: that of
// _pclose, or 2 when FILE cannot be read or the command cannot be started.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 2;
  std::string command;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) command.append(buffer, n);
  std::fclose(file);
  while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();

  std::FILE* pipe = _popen(command.c_str(), "rb");
  if (pipe == nullptr) return 2;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) std::fwrite(buffer, 1, n, stdout);
  return _pclose(pipe);
}
