#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "extended/extended.h"

namespace {

std::vector<orv::Extended> Operands() {
  std::mt19937_64 rng(1);
  std::vector<orv::Extended> values;
  for (int i = 0; i < 1024; ++i) {
    values.push_back(orv::Extended::FromParts(rng() & 1, rng() | (uint64_t{1} << 63),
                                              static_cast<int32_t>(rng() % 2000) - 1000));
  }
  return values;
}

template <std::optional<orv::Extended> (*Op)(const orv::Extended&, const orv::Extended&)>
void Operation(benchmark::State& state) {
  const std::vector<orv::Extended> v = Operands();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Op(v[i & 1023], v[(i + 1) & 1023]));
    ++i;
  }
}
BENCHMARK(Operation<orv::Multiply>)->Name("Multiply");
BENCHMARK(Operation<orv::Divide>)->Name("Divide");
BENCHMARK(Operation<orv::Add>)->Name("Add");

void NarrowToDouble(benchmark::State& state) {
  const std::vector<orv::Extended> v = Operands();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(v[i++ & 1023].ToDouble());
}
BENCHMARK(NarrowToDouble);

}  // namespace
