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
. scripts/common.sh
targets=(aarch64 s390x i686 armhf portable-wide)
# The builds share the machine's cores; on a small one they go one by one.
at_once=$(( $(nproc) >= 10 ? ${#targets[@]} : 1 ))
jobs=$(( ($(nproc) + at_once - 1) / at_once ))

build_and_test() {
  cmake --preset "$1" >/dev/null || return 1
  cmake --build --preset "$1" -j "$jobs" || return 1
  ctest --preset "$1" -j "$jobs" || return 1
}
run_parts --of "the cross builds" "$at_once" build_and_test -- "${targets[@]}"
