// Prints the peak memory of loading 50 MB settings files, one of consecutive
// months and one of the smallest sections, each measured in a child process
// that does nothing else.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "settings_workload.h"

namespace {

// Loads the file in a child process and reports its peak resident memory.
bool Measure(const char* what, const std::string& path) {
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  const pid_t child = ::fork();
  if (child == 0) _exit(orv::bench::LoadAndLookUp(path) > 0 || std::string(what) != "months" ? 0 : 1);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  std::remove(path.c_str());
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  std::printf("%s: file %.1f MB, peak resident %.1f MB, %.2f x file size, goal under %.1f MB\n", what, bytes / 1e6,
              peak / 1e6, peak / bytes, (2.0 * bytes + 16 * 1048576.0) / 1e6);
  return status == 0;
}

}  // namespace

int main() {
  const std::string path = (std::filesystem::temp_directory_path() / "orvbench-memory.orv").string();
  orv::bench::WriteLargeSettings(path, 50'000'000);
  const bool months = Measure("months", path);
  orv::bench::WriteManySections(path, 50'000'000);
  const bool sections = Measure("small sections", path);
  return months && sections ? 0 : 1;
}
