/*
 * Times Multiply, Divide, Add and the narrowing to double on orv::Extended, then the one-word wide
 * multiply and divide beside their portable forms. Operands come from generators with fixed seeds
 * and are built before the timed loop, so the loop holds the operation, an index step and a masked
 * lookup. Results pass through DoNotOptimize; without it the compiler could drop the work being
 * timed.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/compiler.h"
#include "extended/extended.h"

namespace {

std::vector<orv::Extended> Operands() {
  std::mt19937_64 rng(1);
  std::vector<orv::Extended> values;
  // 1024 is a power of two, so the loops can wrap their index with & 1023 instead of a division;
  // change both together.
  for (int i = 0; i < 1024; ++i) {
    // The top bit of the 64-bit word is forced on. The cast to int32_t comes before the
    // subtraction, which would wrap in unsigned arithmetic: a draw of 0 gives -1000, one of 1999
    // gives 999.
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
    // Operands are neighbours in the table; at i = 1023 the second one wraps to v[0].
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

// The wide multiply and divide alone: the form this compiler gets beside the
// portable one that compilers without a wide type or instruction get.
struct WideOperands {
  uint64_t a, b;  // divisor b, dividend a x 2^64 + b with a < b
};

std::vector<WideOperands> WideInputs() {
  std::mt19937_64 rng(2);
  std::vector<WideOperands> values;
  for (int i = 0; i < 1024; ++i) {
    const uint64_t b = rng() | (uint64_t{1} << 63);
    // The remainder by b keeps a below b, so the quotient of a x 2^64 + b by b fits one word. With
    // a equal to b it would need a 65th bit.
    values.push_back({rng() % b, b});
  }
  return values;
}

// op gives one word of the result and sets the other.
template <class Op>
void WideOperation(benchmark::State& state, Op op) {
  const std::vector<WideOperands> v = WideInputs();
  size_t i = 0;
  for (auto _ : state) {
    uint64_t other;
    benchmark::DoNotOptimize(op(v[i++ & 1023], other));
    benchmark::DoNotOptimize(other);
  }
}

using orv::base::DivideWide, orv::base::DivideWidePortable;
using orv::base::MultiplyWide, orv::base::MultiplyWidePortable;
BENCHMARK_CAPTURE(WideOperation, Multiply, [](const WideOperands& x, uint64_t& high) {
  return MultiplyWide(x.a, x.b, high);
})->Name("WideMultiply");
BENCHMARK_CAPTURE(WideOperation, MultiplyPortable, [](const WideOperands& x, uint64_t& high) {
  return MultiplyWidePortable(x.a, x.b, high);
})->Name("WideMultiplyPortable");
BENCHMARK_CAPTURE(WideOperation, Divide, [](const WideOperands& x, uint64_t& remainder) {
  return DivideWide(x.a, x.b, x.b, remainder);
})->Name("WideDivide");
BENCHMARK_CAPTURE(WideOperation, DividePortable, [](const WideOperands& x, uint64_t& remainder) {
  return DivideWidePortable(x.a, x.b, x.b, remainder);
})->Name("WideDividePortable");

}  // namespace
