/*
 * Times the text form of a double alone, then whole series files of a million lines, written once
 * to a real file and once to /dev/null. Both draw on the same table of 1024 values.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "series/format_real.h"
#include "series/io_check.h"
#include "series/series_file.h"

namespace {

std::vector<double> Values() {
  std::mt19937_64 rng(2);
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i) {
    uint64_t bits = rng();
    double v;
    // Random bit patterns spread the values over the whole exponent range, negative and subnormal
    // ones included. Infinities and not-a-numbers are replaced by 1.5.
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(std::isfinite(v) ? v : 1.5);
  }
  return values;
}

void FormatSeriesReal(benchmark::State& state) {
  const std::vector<double> v = Values();
  char out[orv::kSeriesRealWidth];
  size_t i = 0;
  for (auto _ : state) {
    orv::FormatSeriesReal(v[i++ & 1023], out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(FormatSeriesReal);

// A million lines to a file, and to /dev/null, which shows what the
// program's own work costs beside the 128-byte block writes.
void WriteMillionLines(benchmark::State& state) {
  const std::string path = state.range(0)
                               ? (std::filesystem::temp_directory_path() / "orvbench-series.dat").string()
                               : "/dev/null";
  const std::vector<double> v = Values();
  // One iteration is a whole file: creating, writing, closing and the check after the close are
  // all timed.
  for (auto _ : state) {
    orv::SeriesFile file;
    orv::CreateSeriesFile(file, path);
    for (int32_t n = 0; n < 1'000'000; ++n) orv::WriteSeriesLine(file, n, v[n & 1023]);
    orv::CloseSeriesFile(file);
    orv::CheckIO();
  }
  // Only the temporary file is removed; the other path is the null device itself.
  if (state.range(0)) std::remove(path.c_str());
}
BENCHMARK(WriteMillionLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
