// Prints the peak memory of loading a 50 MB settings file and making every
// month's lookups, measured in a child process that does nothing else.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "settings_workload.h"

int main() {
  const std::string path = (std::filesystem::temp_directory_path() / "orvbench-memory.orv").string();
  orv::bench::WriteLargeSettings(path, 50'000'000);
  const auto size = std::filesystem::file_size(path);
  const pid_t child = ::fork();
  if (child == 0) _exit(orv::bench::LoadAndLookUp(path) > 0 ? 0 : 1);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  std::remove(path.c_str());
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  const auto bytes = static_cast<double>(size);
  std::printf("file %.1f MB, peak resident %.1f MB, %.2f x file size, goal under %.1f MB\n", bytes / 1e6,
              peak / 1e6, peak / bytes, (2.0 * bytes + 16 * 1048576.0) / 1e6);
  return status == 0 ? 0 : 1;
}
