#!/usr/bin/env bash
# The Windows build: orvexport.exe cross-built with MinGW-w64, then the
# windows-test build's tests under Wine (a fresh prefix for the run, made by
# the tests' own set-up), and the example's series files of the Windows
# tests checked against those of the Linux build.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# It must run alone on Windows: no DLL beyond those of the system.
if x86_64-w64-mingw32-objdump -p build/windows/src/orvexport.exe | grep 'DLL Name' |
    grep -viE 'DLL Name: (KERNEL32|msvcrt|USER32)\.dll'; then
  echo "orvexport.exe needs the DLLs above" >&2
  exit 1
fi

# The zip for Windows users holds the programs, the German guide, a short
# English README for users, the licence, the example and the plot script;
# the texts with CR LF for Notepad.
(cd build/windows && cpack -G ZIP >/dev/null)
zip=build/windows/orvexport-$(sed -n 's/^project(orvexport VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-win64.zip
listing=$(unzip -l "$zip")
for member in orvexport.exe orvcheck.exe LIESMICH.txt README.txt LICENSE A_Orvalek.orv orvplot.gp; do
  grep -q "/$member\$" <<<"$listing" || { echo "$zip lacks $member" >&2; exit 1; }
done
for member in LIESMICH.txt README.txt LICENSE; do
  lines=$(unzip -p "$zip" "*/$member" | wc -l)
  if [ "$lines" -eq 0 ] || [ "$(unzip -p "$zip" "*/$member" | grep -c $'\r$')" -ne "$lines" ]; then
    echo "$zip: $member does not end its lines with CR LF" >&2; exit 1
  fi
done
cmp -s <(unzip -p "$zip" '*/LIESMICH.txt' | tr -d '\r') docs/Anleitung.md ||
  { echo "$zip: LIESMICH.txt is not docs/Anleitung.md" >&2; exit 1; }

cmake --preset windows-test >/dev/null
cmake --build --preset windows-test -j "$jobs"
ctest --preset windows-test

native=build/release/src/orvexport
if [ ! -x "$native" ]; then
  cmake --preset app >/dev/null
  cmake --build --preset app -j "$jobs"
  native=build/app/src/orvexport
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp examples/A_Orvalek.orv "$scratch/"
(cd "$scratch" && LC_ALL=de_DE.UTF-8 "$OLDPWD/$native")
for name in OrvA.dat OrvB.dat; do
  cmp "$scratch/$name" "tests/win32/example/$name"
done
