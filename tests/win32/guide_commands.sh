#!/usr/bin/env bash
# guide_commands.sh GUIDE EXAMPLES EXPECTED FOLDER
#
# Runs the Windows commands of the user guide GUIDE, its bat blocks as they
# stand there, in the Wine prefix of WINEPREFIX with orvexport installed,
# one after the other in FOLDER, which holds the example settings file
# EXAMPLES/A_Orvalek.orv as a user's folder would (the guide's first way:
# a console in the folder of the file). Then checks what they did: each
# Windows path that a block names is there, each echo %errorlevel% shows 0,
# every pair of series files written is the one in EXPECTED, nothing is
# written to standard error, and each gnuplot call draws its picture.
#
# Wine has no gnuplot of its own: a gnuplot.exe in FOLDER, built here for
# 32-bit Windows (which runs on both), notes each call, which then runs
# with the Linux gnuplot on the same files, the script's Windows path
# turned into the prefix's own. A batch file could not stand in for it, as
# cmd does not come back from one called without "call".
set -uo pipefail
guide=$(realpath "$1") examples=$(realpath "$2") expected=$(realpath "$3") folder=$4
export WINEDEBUG=-all

failures=0
fail() {
  echo "FAIL [guide]: $*"
  failures=$((failures + 1))
}

mkdir -p "$folder/blocks"
cp "$examples/A_Orvalek.orv" "$folder/"
# Each bat block, without the indent of its fence, with CR LF as cmd reads
# batch files, and without echoing its commands.
awk -v dir="$folder/blocks" '
  function lead(text) { match(text, /^ */); return RLENGTH }
  !inside && $0 ~ /^ *```bat *$/ {
    indent = lead($0); n++; file = dir "/block" n ".bat"
    printf "@echo off\r\n" > file; inside = 1; next
  }
  inside && $0 ~ /^ *```[ ]*$/ { close(file); inside = 0; next }
  inside { cut = lead($0); if (cut > indent) cut = indent; printf "%s\r\n", substr($0, cut + 1) > file }
' "$guide"
blocks=$(find "$folder/blocks" -name '*.bat' | wc -l)
[ "$blocks" -ge 1 ] || fail "no bat block in $guide"
cat >"$folder/gnuplot.c" <<'STUB'
#include <stdio.h>
#include <string.h>
#include <windows.h>
/* Appends the arguments, as written on the command line, to
   gnuplot-calls.txt in the current folder. */
int main(void) {
  const char *line = GetCommandLineA();
  const char *rest = line[0] == '"' ? strchr(line + 1, '"') + 1 : strchr(line, ' ');
  FILE *calls = fopen("gnuplot-calls.txt", "a");
  if (!calls) return 1;
  fprintf(calls, "%s\n", rest ? rest + strspn(rest, " ") : "");
  return fclose(calls) != 0;
}
STUB
i686-w64-mingw32-gcc -static -o "$folder/gnuplot.exe" "$folder/gnuplot.c" || fail "no stand-in for gnuplot built"

for n in $(seq 1 "$blocks"); do
  block=$folder/blocks/block$n.bat
  # Every quoted Windows path the block names is installed.
  while IFS= read -r path; do
    [ -e "$(winepath -u "$path" 2>/dev/null)" ] || fail "block $n names $path, which is not there"
  done < <(tr -d '\r' <"$block" | grep -o '"C:\\[^"]*"' | tr -d '"' | sort -u)
  (cd "$folder" && LC_ALL=de_DE.UTF-8 wine cmd /c "$(winepath -w "$block")" >"$block.out" 2>"$block.err" </dev/null)
  status=$?
  echo "-- block $n (status $status):"
  tr -d '\r' <"$block"
  echo "-- printed:"
  tr -d '\r' <"$block.out"
  [ ! -s "$block.err" ] || fail "block $n wrote to standard error: $(tr -d '\r' <"$block.err")"
  if grep -qi 'echo %errorlevel%' "$block"; then
    [ "$(tr -d '\r' <"$block.out" | tail -n 1)" = 0 ] || fail "block $n: echo %errorlevel% did not show 0"
  fi
done

written=0
while IFS= read -r series; do
  dir=$(dirname "$series")
  for name in OrvA.dat OrvB.dat; do
    cmp -s "$expected/$name" "$dir/$name" || fail "${dir#"$folder"}/$name differs from the expected series"
  done
  written=$((written + 1))
done < <(find "$folder" -name OrvA.dat)
[ "$written" -ge 1 ] || fail "no block wrote the series files"

calls=0
if [ -f "$folder/gnuplot-calls.txt" ]; then
  while IFS= read -r call; do
    arguments=()
    eval "arguments=($call)"
    [ "${arguments[0]}" = -c ] || { fail "gnuplot called without -c: $call"; continue; }
    script=$(winepath -u "${arguments[1]}" 2>/dev/null)
    picture=${arguments[3]}
    rm -f "$folder/$picture"
    (cd "$folder" && gnuplot -c "$script" "${arguments[@]:2}" >"$folder/gnuplot.out" 2>&1) ||
      fail "gnuplot $call: status $?: $(cat "$folder/gnuplot.out")"
    [ -s "$folder/$picture" ] || fail "gnuplot $call drew no $picture"
    calls=$((calls + 1))
  done < <(tr -d '\r' <"$folder/gnuplot-calls.txt")
fi
if grep -q '^gnuplot ' "$folder"/blocks/*.bat; then
  [ "$calls" = "$(cat "$folder"/blocks/*.bat | grep -c '^gnuplot ')" ] || fail "$calls gnuplot calls made"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the guide's $blocks Windows blocks did what it says ($written pairs of series, $calls pictures)"
