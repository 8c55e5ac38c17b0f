#!/usr/bin/env bash
# golden.sh WINE ORVEXPORT_EXE GOLDEN
#
# Runs orvexport.exe under Wine on every case of the golden corpus GOLDEN,
# each in a fresh directory with the case's environment, and checks the
# exit status and the exact bytes of both series files and of the report.
# The recorded report is the Linux build's: there the module is named
# without ".exe" and the text is in the locale's UTF-8; Windows writes it
# in the OEM code page (850), which for these texts is also that of 437.
# WINEPREFIX names a prefix whose server is running (see wine_prefix.sh).
set -uo pipefail
wine=$1
exe=$(realpath "$2") golden=$(realpath "$3")
export WINEDEBUG=-all
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0 cases=0 name=
fail() { echo "FAIL [$name]: $*"; failures=$((failures + 1)); }
for case in "$golden"/*/; do
  case=${case%/}
  [ -f "$case/A_Orvalek.orv" ] || continue
  name=$(basename "$case") expected=$case/expected
  dir=$scratch/$name
  mkdir "$dir"
  cp "$case/A_Orvalek.orv" "$dir/"
  read -r -a environment <"$case/environment"
  (cd "$dir" && env "${environment[@]}" "$wine" "$exe" >"$dir.out" 2>"$dir.err" </dev/null)
  status=$?
  cases=$((cases + 1))
  [ "$status" = "$(cat "$expected/status")" ] || fail "exit status $status"
  [ ! -s "$dir.out" ] || fail "standard output: $(head -c 200 "$dir.out")"
  sed -E 's/ bei [0-9A-F]{8}\./ bei XXXXXXXX./' "$dir.err" >"$dir.report"
  sed 's/ in Modul orvexport bei / in Modul orvexport.exe bei /' "$expected/report" |
    iconv -f UTF-8 -t CP850 | cmp -s - "$dir.report" ||
    fail "report: $(od -An -c "$dir.err" | head -6)"
  for file in OrvA.dat OrvB.dat; do
    if [ -f "$expected/$file" ]; then
      cmp -s "$expected/$file" "$dir/$file" || fail "$file differs from the recorded bytes"
    else
      [ ! -e "$dir/$file" ] || fail "$file was written"
    fi
  done
done
[ "$cases" -ge 6 ] || { echo "only $cases cases in $golden"; exit 1; }
if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all $cases cases passed"
