#!/usr/bin/env bash
# The Windows build: orvexport.exe cross-built with MinGW-w64, then the
# windows-test build's tests under Wine (a fresh prefix for the run, made by
# the tests' own set-up), and the example's series files of the Windows
# tests checked against those of the Linux build. The same for 32-bit
# Windows, and the installer of each.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

# The 32-bit build goes the same way in the background, beside the 64-bit
# one below: the programs alone with no DLL of their own, the win32 zip,
# then the tests of windows32-test under Wine's 32-bit loader. The
# installer of each build goes through its round trip under Wine as soon
# as it is built (tests/win32/installer_test.sh), beside the rest.
# Whichever way the script ends, the background work is waited for and its
# output shown.
logs=$(mktemp -d)
scratch=
finish() {
  wait
  local log
  for log in installer64 windows32; do
    [ -f "$logs/$log.log" ] || continue
    echo "-- $log"
    cat "$logs/$log.log"
  done
  rm -rf "$logs" "$scratch"
}
trap finish EXIT
version=$(sed -n 's/^project(orvexport VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The zip for Windows users holds the programs, the German guide as a page
# and as text, a short English README for users, the licence, the example
# and the plot script; the texts with CR LF for Notepad, the guide's text
# with a byte order mark and no Markdown left in it.
zip_members=(orvexport.exe orvcheck.exe Anleitung.html LIESMICH.txt README.txt LICENSE.txt A_Orvalek.orv orvplot.gp)
check_zip() {  # check_zip ZIP
  local listing member lines
  listing=$(unzip -l "$1") || return 1
  for member in "${zip_members[@]}"; do
    grep -q "/$member\$" <<<"$listing" || { echo "$1 lacks $member" >&2; return 1; }
  done
  for member in Anleitung.html LIESMICH.txt README.txt LICENSE.txt; do
    lines=$(unzip -p "$1" "*/$member" | wc -l) || return 1
    if [ "$lines" -eq 0 ] || [ "$(unzip -p "$1" "*/$member" | grep -c $'\r$')" -ne "$lines" ]; then
      echo "$1: $member does not end its lines with CR LF" >&2; return 1
    fi
  done
  [ "$(unzip -p "$1" '*/LIESMICH.txt' | head -c 3 | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    { echo "$1: LIESMICH.txt does not start with a byte order mark" >&2; return 1; }
  if unzip -p "$1" '*/LIESMICH.txt' | grep -nE '^ *(#|```|\|)|\*\*|`|^ *- ' >&2; then
    echo "$1: LIESMICH.txt holds the Markdown above" >&2; return 1
  fi
  unzip -p "$1" '*/Anleitung.html' | grep -q '<table>' ||
    { echo "$1: Anleitung.html sets no table" >&2; return 1; }
}
installer_test() {  # installer_test BUILD_DIR SUFFIX
  local msi=$1/orvexport-$version-$2.msi
  cmake --build "$1" --target msi >/dev/null
  bash tests/win32/installer_test.sh "$msi" examples tests/win32/example docs/Anleitung.md
}
# A build of the programs for users: they must run alone on Windows, with
# no DLL beyond those of the system; then its zip.
release() {  # release PRESET TOOL_PREFIX SUFFIX
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  if "$2-objdump" -p "build/$1/src/orvexport.exe" | grep 'DLL Name' |
      grep -viE 'DLL Name: (KERNEL32|msvcrt|USER32)\.dll'; then
    echo "orvexport.exe of $1 needs the DLLs above" >&2
    return 1
  fi
  (cd "build/$1" && cpack -G ZIP >/dev/null)
  check_zip "build/$1/orvexport-$version-$3.zip"
}
windows32() {
  release windows32 i686-w64-mingw32 win32 || return 1
  installer_test build/windows32 win32 >"$logs/installer32.log" 2>&1 &
  local installer=$!
  cmake --preset windows32-test >/dev/null
  cmake --build --preset windows32-test -j "$jobs"
  local status=0
  ctest --preset windows32-test || status=1
  wait "$installer" || status=1
  echo "-- installer32"
  cat "$logs/installer32.log"
  return $status
}
windows32 >"$logs/windows32.log" 2>&1 &
windows32_job=$!

release windows x86_64-w64-mingw32 win64
installer_test build/windows win64 >"$logs/installer64.log" 2>&1 &
installer64_job=$!

cmake --preset windows-test >/dev/null
cmake --build --preset windows-test -j "$jobs"
ctest --preset windows-test

# The program alone, built here, as other parts may be building theirs
# beside this one.
cmake --preset app >/dev/null
cmake --build --preset app -j "$jobs"
native=build/app/src/orvexport
scratch=$(mktemp -d)
cp examples/A_Orvalek.orv "$scratch/"
(cd "$scratch" && LC_ALL=de_DE.UTF-8 "$OLDPWD/$native")
for name in OrvA.dat OrvB.dat; do
  cmp "$scratch/$name" "tests/win32/example/$name"
done

status=0
wait "$installer64_job" || status=1
wait "$windows32_job" || status=1
exit $status
