#!/usr/bin/env bash
# The Debian packages for ARM boards, arm64 and armhf: each cross-built by
# its package preset (the cross tool chain files, the package's own
# hardening and layout), checked with lintian, and installed with dpkg -x
# into a scratch root together with the files of the packages it depends
# on, the target's own from its Debian architecture; there the programs
# run under qemu-user on the example and write the Linux build's series.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh
source_dir=$(pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
die() { echo "package-arm: $*" >&2; exit 1; }
targets=(arm64:qemu-aarch64 armhf:qemu-arm)

# Both packages build at once, each on half the cores (one by one on a
# small machine).
at_once=$(( $(nproc) >= 10 ? ${#targets[@]} : 1 ))
export CMAKE_BUILD_PARALLEL_LEVEL=$(( ($(nproc) + at_once - 1) / at_once ))
build_package() {
  rm -rf "build/package-$1/dist" || return 1
  cmake --workflow --preset "package-$1" --fresh || return 1
}
run_parts --of "the ARM packages" "$at_once" build_package -- "${targets[@]%%:*}" || die "a package did not build"

for target in "${targets[@]}"; do
  arch=${target%%:*} qemu=${target#*:}
  echo "-- $arch"
  deb=$(ls "build/package-$arch"/dist/orvexport_*_"$arch".deb)
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || die "$deb is for $(dpkg-deb -f "$deb" Architecture)"
  lintian --fail-on error,warning "$deb" 2>/dev/null || die "lintian reported errors or warnings on $deb"

  # The scratch root: the package and what its Depends name, as installed
  # for the target's architecture here.
  root=$scratch/root-$arch
  mkdir "$root"
  dpkg -x "$deb" "$root"
  depends=$(dpkg-deb -f "$deb" Depends)
  [ -n "$depends" ] || die "$deb depends on nothing"
  for dependency in $(tr ',' '\n' <<<"$depends" | sed 's/[|(].*//'); do
    files=$(dpkg -L "$dependency:$arch" 2>/dev/null) || die "$deb depends on $dependency, not installed for $arch"
    while read -r file; do
      [ -d "$file" ] && continue
      cp -P --parents "$file" "$root/"
    done <<<"$files"
  done

  # qemu falls back to this machine's files for what the root lacks, so
  # every library the programs load must be in the root by itself.
  for program in orvexport orvcheck; do
    for library in $(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      [ -n "$(find "$root" -name "$library" -print -quit)" ] || die "$program on $arch loads $library, which no dependency brings"
    done
  done

  run() { "$qemu" -L "$root" "$root/usr/bin/$1"; }
  work=$scratch/work-$arch
  mkdir "$work"
  cp "$root/usr/share/doc/orvexport/examples/A_Orvalek.orv" "$work/"
  (cd "$work" && LC_ALL=de_DE.UTF-8 run orvexport >stdout 2>stderr) || die "orvexport on $arch ended with status $?"
  [ ! -s "$work/stdout" ] && [ ! -s "$work/stderr" ] || die "orvexport on $arch was not silent: $(head -c 300 "$work/stderr")"
  for name in OrvA.dat OrvB.dat; do
    cmp "$source_dir/tests/win32/example/$name" "$work/$name" || die "$name on $arch differs from the Linux build's"
  done
  # The example lacks one Sozialanteil, so orvcheck ends with status 2.
  status=0
  (cd "$work" && LC_ALL=de_DE.UTF-8 run orvcheck >check.txt) || status=$?
  [ "$status" = 2 ] && LC_ALL=C grep -q '^A_Orvalek.orv:33: Fehler W002: .* Sozialanteil' "$work/check.txt" || die "orvcheck on $arch: status $status"
  echo "package-arm: $(basename "$deb") passed"
done
