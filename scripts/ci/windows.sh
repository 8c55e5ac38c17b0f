#!/usr/bin/env bash
# The Windows build: orvexport.exe cross-built with MinGW-w64, its zip and
# its installer, then the windows-test build's tests under Wine (a fresh
# prefix for the run, made by the tests' own set-up), and the example's
# series files of the Windows tests checked against those of the Linux
# build. The same for 32-bit Windows.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh
jobs=$(nproc)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^project(orvexport VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The zip for Windows users holds the programs, the German guide as a page
# and as text, a short English README for users, the licence, the example
# and the plot script; the texts with CR LF for Notepad, the guide's text
# with a byte order mark and no Markdown left in it.
zip_members=(orvexport.exe orvcheck.exe Anleitung.html LIESMICH.txt README.txt LICENSE.txt A_Orvalek.orv orvplot.gp)
check_zip() {  # check_zip ZIP
  local listing member text
  listing=$(unzip -l "$1") || { echo "unzip cannot list $1" >&2; return 1; }
  for member in "${zip_members[@]}"; do
    grep -q "/$member\$" <<<"$listing" || { echo "$1 lacks $member" >&2; return 1; }
  done
  for member in Anleitung.html LIESMICH.txt README.txt LICENSE.txt; do
    # The x keeps the text's last line end.
    text=$(unzip -p "$1" "*/$member" && echo x) || { echo "unzip cannot read $member of $1" >&2; return 1; }
    text=${text%x}
    if [ -z "$text" ] || [ "$(printf '%s' "$text" | grep -c $'\r$')" -ne "$(printf '%s' "$text" | grep -c '')" ]; then
      echo "$1: $member does not end its lines with CR LF" >&2; return 1
    fi
    case "$member" in
      LIESMICH.txt)
        [ "$(printf '%s' "$text" | head -c 3 | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
          { echo "$1: LIESMICH.txt does not start with a byte order mark" >&2; return 1; }
        # shellcheck disable=SC2016 # the backquotes are Markdown's, not the shell's
        if printf '%s' "$text" | grep -nE '^ *(#|```|\|)|\*\*|`|^ *- ' >&2; then
          echo "$1: LIESMICH.txt holds the Markdown above" >&2; return 1
        fi ;;
      Anleitung.html)
        grep -q '<table>' <<<"$text" || { echo "$1: Anleitung.html sets no table" >&2; return 1; } ;;
    esac
  done
}
installer_test() {  # installer_test BUILD_DIR SUFFIX
  cmake --build "$1" --target msi >/dev/null || return 1
  bash tests/win32/installer_test.sh "$1/orvexport-$version-$2.msi" examples tests/win32/example docs/Anleitung.md ||
    return 1
}
# A build of the programs for users: they must run alone on Windows, with
# no DLL beyond those of the system; then its zip, then its installer's
# round trip under Wine.
users_build() {  # users_build PRESET TOOL_PREFIX SUFFIX
  local dlls
  cmake --preset "$1" >/dev/null || return 1
  cmake --build --preset "$1" -j "$jobs" || return 1
  dlls=$("$2-objdump" -p "build/$1/src/orvexport.exe") || { echo "$2-objdump failed on orvexport.exe of $1" >&2; return 1; }
  if grep 'DLL Name' <<<"$dlls" | grep -viE 'DLL Name: (KERNEL32|msvcrt|USER32)\.dll'; then
    echo "orvexport.exe of $1 needs the DLLs above" >&2
    return 1
  fi
  (cd "build/$1" && cpack -G ZIP >/dev/null) || return 1
  check_zip "build/$1/orvexport-$version-$3.zip" || return 1
  installer_test "build/$1" "$3" || return 1
}
# The tests of a test build under Wine, in a prefix of their own.
tests_under_wine() {  # tests_under_wine PRESET
  cmake --preset "$1" >/dev/null || return 1
  cmake --build --preset "$1" -j "$jobs" || return 1
  ctest --preset "$1" || return 1
}
# The program alone, built here, as other parts may be building theirs
# beside this one: the Linux build's series of the example are those the
# Windows tests compare with.
native_example() {
  cmake --preset app >/dev/null || return 1
  cmake --build --preset app -j "$jobs" || return 1
  mkdir "$scratch/example" && cp examples/A_Orvalek.orv "$scratch/example/" || return 1
  (cd "$scratch/example" && LC_ALL=de_DE.UTF-8 "$OLDPWD/build/app/src/orvexport") || return 1
  cmp "$scratch/example/OrvA.dat" tests/win32/example/OrvA.dat || return 1
  cmp "$scratch/example/OrvB.dat" tests/win32/example/OrvB.dat || return 1
}

# The steps, side by side (one by one on a small machine): the 32-bit build
# with no DLL of its own, its tests under Wine's 32-bit loader, the same for
# 64 bits, and the example of the Linux build.
step() {
  case "$1" in
    users-win64) users_build windows x86_64-w64-mingw32 win64 ;;
    users-win32) users_build windows32 i686-w64-mingw32 win32 ;;
    tests-win64) tests_under_wine windows-test ;;
    tests-win32) tests_under_wine windows32-test ;;
    linux-example) native_example ;;
  esac
}
steps=(tests-win64 tests-win32 users-win64 users-win32 linux-example)
run_parts --of "the Windows steps" "$(( $(nproc) >= 10 ? ${#steps[@]} : 1 ))" step -- "${steps[@]}"
