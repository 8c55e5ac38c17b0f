#!/usr/bin/env bash
# The cross builds: AArch64, s390x (big-endian), 32-bit x86 and 32-bit ARM
# (armhf; both without a 128-bit integer type), each built with its tests
# and run through CTest under qemu-user, side by side with a native build on the portable wide
# arithmetic alone, which runs every test at full counts on it. On s390x the
# tests of the console's character-set conversion are left out (see
# cmake/presets/cross.json): Debian has no converter modules for it that
# install beside the build machine's C library, and its German locales are
# made for the tests in two forms only, so the tests of locale names that
# the system resolves itself are left out there too.
set -euo pipefail
cd "$(dirname "$0")/../.."
targets=(aarch64 s390x i686 armhf portable-wide)
# The builds share the machine's cores.
jobs=$(( ($(nproc) + ${#targets[@]} - 1) / ${#targets[@]} ))
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

build_and_test() {
  local start=$SECONDS
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
  echo "== $1 took $((SECONDS - start)) s"
}

pids=()
for target in "${targets[@]}"; do
  build_and_test "$target" >"$logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$logs/${targets[$i]}.log"
done
exit $status
