// Prints the peak memory of loading 50 MB settings files, one of consecutive
// months and one of the smallest sections, each measured in a child process
// that does nothing else; then of the densest shapes a file can have, empty
// headers and headers of one entry line, whose goal is what every input
// must meet: 3 x its size + 16 MiB; then that of every file named on the
// command line, such as the 1,000,000-section file of export_ratio.sh, whose
// goal is tighter: 1.1 x its size + 16 MiB. With --export PROGRAM first,
// also the peak of a whole run of orvexport on a start month of 50 MB,
// whose goal is that of every input.
//
//   settings_memory [--export ORVEXPORT] [FILE...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings_workload.h"

namespace {

// Loads the file in a child process and reports its peak resident memory.
bool Measure(const char* what, const std::string& path, double goalFactor, bool needsMonths) {
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  const pid_t child = ::fork();
  if (child == 0) _exit(orv::bench::LoadAndLookUp(path) > 0 || !needsMonths ? 0 : 1);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  const double goal = goalFactor * bytes + 16 * 1048576.0;
  std::printf("%s: file %.1f MB, peak resident %.1f MB, %.2f x file size, goal under %.1f MB%s\n", what,
              bytes / 1e6, peak / 1e6, peak / bytes, goal / 1e6, peak <= goal ? "" : " (missed)");
  return status == 0 && peak <= goal;
}

// Runs the program in a fresh directory on a settings file whose start
// month is a text of about 50 MB and reports the run's peak resident memory.
bool MeasureRun(const char* program) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "orvbench-start-key";
  fs::remove_all(dir);
  fs::create_directory(dir);
  const fs::path settings = dir / "A_Orvalek.orv";
  {
    std::ofstream out(settings, std::ios::binary);
    const std::string key = "200001" + std::string(50'000'000, '7');
    out << "[Startdaten]\r\nBuchungsmonat=" << key << "\r\n\r\n[Monat200001]\r\nSumme=1,5\r\n";
  }
  const auto bytes = static_cast<double>(fs::file_size(settings));
  const std::string programPath = fs::absolute(program).string();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    ::execl(programPath.c_str(), programPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  fs::remove_all(dir);
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  const double goal = 3.0 * bytes + 16 * 1048576.0;
  std::printf(
      "run on a 50 MB start month: file %.1f MB, peak resident %.1f MB, %.2f x file size, goal under %.1f "
      "MB%s\n",
      bytes / 1e6, peak / 1e6, peak / bytes, goal / 1e6, peak <= goal ? "" : " (missed)");
  return WIFEXITED(status) && WEXITSTATUS(status) != 127 && peak <= goal;
}

}  // namespace

int main(int argc, char** argv) {
  bool runMet = true;
  if (argc >= 3 && std::strcmp(argv[1], "--export") == 0) {
    runMet = MeasureRun(argv[2]);
    argv += 2;
    argc -= 2;
  }
  const std::string path = (std::filesystem::temp_directory_path() / "orvbench-memory.orv").string();
  orv::bench::WriteLargeSettings(path, 50'000'000);
  bool met = Measure("months", path, 2.0, true);
  orv::bench::WriteManySections(path, 50'000'000);
  met = Measure("small sections", path, 2.0, false) && met;
  orv::bench::WriteRepeated(path, "[]\n", 50'000'000);
  met = Measure("empty headers", path, 3.0, false) && met;
  orv::bench::WriteRepeated(path, "[]\nx\n", 50'000'000);
  met = Measure("headers of one line", path, 3.0, false) && met;
  std::remove(path.c_str());
  for (int i = 1; i < argc; ++i) met = Measure(argv[i], argv[i], 1.1, false) && met;
  return met && runMet ? 0 : 1;
}
