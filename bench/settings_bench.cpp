/*
 * Times loading a settings file of about 50 MB together with the walk through its months. The file
 * is written once before the timed loop and removed after it; its month count and size become
 * counters.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "settings_workload.h"

namespace {

void LoadAndLookUp50MB(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "orvbench-settings.orv").string();
  const size_t months = orv::bench::WriteLargeSettings(path, 50'000'000);
  for (auto _ : state) benchmark::DoNotOptimize(orv::bench::LoadAndLookUp(path));
  state.counters["months"] = static_cast<double>(months);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::remove(path.c_str());
}
BENCHMARK(LoadAndLookUp50MB)->Unit(benchmark::kMillisecond);

}  // namespace
