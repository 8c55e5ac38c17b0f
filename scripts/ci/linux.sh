#!/usr/bin/env bash
# The native build: every test once optimised, once with AddressSanitizer and
# UBSan; the benchmarks are built so that they keep compiling.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"
