#!/usr/bin/env bash
# end_to_end.sh WINE ORVEXPORT_EXE HOLD_FILE_EXE EXAMPLES EXPECTED
#
# Runs orvexport.exe under Wine, each case in a fresh directory, and checks
# the exact bytes of the series files and of standard error. WINEPREFIX names
# a prefix whose server is running (see wine_prefix.sh). EXAMPLES holds the
# example settings file, EXPECTED the series files the Linux build writes
# from it. ORV_OBJDUMP and ORV_ADDR2LINE name the binary tools of the
# build's own processor (x86-64 unless said). A case that needs a refused
# permission runs as the user nobody, in a prefix of its own, when the
# script runs as root.
set -uo pipefail
wine=$1
exe=$(realpath "$2") hold=$(realpath "$3") examples=$(realpath "$4") expected=$(realpath "$5")
here=$(dirname "$(realpath "$0")")
export WINEDEBUG=-all

scratch=$(mktemp -d)
chmod 755 "$scratch"
nobody_prefix=
cleanup() {
  if [ -n "$nobody_prefix" ]; then
    as_nobody env HOME="$scratch/nobody" bash "$scratch/bin/wine_prefix.sh" stop "$nobody_prefix"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
case_name=
fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

# A fresh working directory for one case; its standard output and error go
# beside it, not into it.
new_case() {
  case_name=$1
  dir=$(mktemp -d "$scratch/case.XXXXXX")
  chmod 777 "$dir"
}

# run VAR=VALUE...: orvexport.exe in $dir with the given environment.
run() {
  (cd "$dir" && env "$@" "$wine" "$exe" >"$dir.out" 2>"$dir.err" </dev/null)
  status=$?
  # Status 1 with nothing on standard error is Wine failing to start the
  # program on a loaded machine (seen once in many runs): orvexport never
  # ends with 1 without its report. Such a start is tried once more.
  if [ "$status" = 1 ] && [ ! -s "$dir.err" ]; then
    echo "note: Wine did not start the program; trying once more" >&2
    (cd "$dir" && env "$@" "$wine" "$exe" >"$dir.out" 2>"$dir.err" </dev/null)
    status=$?
  fi
}

as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

settings() { printf '%b' "$1" >"$dir/A_Orvalek.orv"; }

# The bytes of one series line: counter, three blanks, the 23-character real.
line() { printf '%s   %s\r\n' "$1" "$2"; }

# expect_file NAME: the file in $dir holds exactly the bytes of standard
# input.
expect_file() {
  if [ ! -e "$dir/$1" ]; then
    fail "$1 missing"
  elif ! cmp -s - "$dir/$1"; then
    fail "$1 holds: $(od -An -c "$dir/$1" | head -4)"
  fi
}
lines() {  # lines COUNT REAL: counters 0 to COUNT-1, each with REAL
  for ((counter = 0; counter < $1; ++counter)); do line "$counter" "$2"; done
}

expect_clean_run() {
  [ "$status" = 0 ] || fail "exit status $status"
  [ ! -s "$dir.out" ] || fail "standard output: $(head -c 200 "$dir.out")"
  [ ! -s "$dir.err" ] || fail "standard error: $(head -c 200 "$dir.err")"
}

# expect_report KIND LINE2: the three report lines, LINE2 a printf format
# in the OEM code page; the offset is taken from the report itself.
expect_report() {
  [ "$status" = 1 ] || fail "exit status $status"
  [ ! -s "$dir.out" ] || fail "standard output: $(head -c 200 "$dir.out")"
  offset=$(head -c 200 "$dir.err" | grep -ao ' bei [0-9A-F]\{8\}\.' | head -1 | cut -c6-13)
  if ! cmp -s <(printf "Exception %s in Modul orvexport.exe bei %s.\r\n$2\r\n\r\n" "$1" "$offset") "$dir.err"; then
    fail "standard error: $(od -An -c "$dir.err" | head -8)"
  fi
}

# hold FILE ACCESS SHARE: another Windows program holds FILE in $dir open
# until release is called.
hold() {
  (cd "$dir" && "$wine" "$hold" "$1" "$2" "$3" held release >/dev/null 2>"$dir.hold" </dev/null) &
  holder=$!
  for _ in $(seq 200); do
    [ -e "$dir/held" ] && return 0
    kill -0 "$holder" 2>/dev/null || break
    sleep 0.05
  done
  fail "the other program could not open $1: $(cat "$dir.hold")"
}
release() {
  touch "$dir/release"
  wait "$holder" || fail "the other program ended with status $?: $(cat "$dir.hold")"
}

start='[Startdaten]\r\nBuchungsmonat=200401\r\n'
one='1.00000000000000E+0000'
two='2.00000000000000E+0000'
missing='-2.14748364800000E+0009'

new_case "example, German locale"
cp "$examples/A_Orvalek.orv" "$dir/"
run LC_ALL=de_DE.UTF-8
expect_clean_run
expect_file OrvA.dat <"$expected/OrvA.dat"
expect_file OrvB.dat <"$expected/OrvB.dat"

for locale in C de_DE.UTF-8; do
  new_case "decimal separator under $locale"
  settings "$start"'[Monat200401]\r\nSumme=12,5\r\nSozialanteil=12.5\r\n'
  run LC_ALL=$locale
  expect_clean_run
  if [ "$locale" = C ]; then a=$missing b=' 1.25000000000000E+0001'; else a=' 1.25000000000000E+0001' b=$missing; fi
  expect_file OrvA.dat < <(line 0 "$a")
  expect_file OrvB.dat < <(line 0 "$b")
done

new_case "EConvertError, and where it was raised"
settings '[Startdaten]\r\nBuchungsmonat=2004xg\r\n[Monat2004xg]\r\nSumme=1\r\nSozialanteil=2\r\n'
run LC_ALL=de_DE.UTF-8
expect_report EConvertError "'xg' ist kein g\x81ltiger Integerwert."
expect_file OrvA.dat < <(line 0 " $one")
expect_file OrvB.dat < <(line 0 " $two")
base=$("${ORV_OBJDUMP:-x86_64-w64-mingw32-objdump}" -p "$exe" | awk '$1 == "ImageBase" { print $2 }')
functions=$("${ORV_ADDR2LINE:-x86_64-w64-mingw32-addr2line}" -f -C -i -e "$exe" "$(printf '0x%X' $((0x$base + 0x${offset:-0})))")
case "$functions" in
  *NotAWholeNumber*) ;;
  *) fail "offset $offset lies in: $functions" ;;
esac

for locale in C de_DE.UTF-8; do
  new_case "EOverflow under $locale"
  settings "$start"'[Monat200401]\r\nSumme=1E400\r\nSozialanteil=2\r\n'
  run LC_ALL=$locale
  expect_report EOverflow 'Gleitkomma\x81berlauf.'
  expect_file OrvA.dat </dev/null
  expect_file OrvB.dat </dev/null
done

new_case "nine lines, then a failure"
text=$start
for month in 1 2 3 4 5 6 7 8 9; do text+="[Monat20040$month]\r\nSumme=1\r\nSozialanteil=2\r\n"; done
settings "$text"'[Monat200410]\r\nSumme=1\r\nSozialanteil=-2E308\r\n'
run LC_ALL=C
expect_report EOverflow 'Gleitkomma\x81berlauf.'
# The tenth month's sum is read and handed over before its share fails.
expect_file OrvA.dat < <(lines 10 " $one")
expect_file OrvB.dat < <(lines 9 " $two")

new_case "OrvA.dat held open without sharing"
settings "$start"'[Monat200401]\r\nSumme=1\r\n'
printf 'shown elsewhere' >"$dir/OrvA.dat"
hold OrvA.dat readwrite none
run LC_ALL=de_DE.UTF-8
release
expect_report EInOutError 'E/A-Fehler 32.'
expect_file OrvA.dat < <(printf 'shown elsewhere')
[ ! -e "$dir/OrvB.dat" ] || fail "OrvB.dat was created"

new_case "the settings file held open for writing"
settings "$start"'[Monat200401]\r\nSumme=1\r\n'
printf 'old A' >"$dir/OrvA.dat"
printf 'old B' >"$dir/OrvB.dat"
hold A_Orvalek.orv write read
run LC_ALL=de_DE.UTF-8
release
# The system's text is Windows' own (Wine's differs); it is there, and
# white space and full stops are cut from its end.
path="Z:${dir//\//\\}\\A_Orvalek.orv"
prefix=$(printf 'Datei %s kann nicht ge\x94ffnet werden. ' "$path")
report=$(cat "$dir.err"; echo x)
message=${report#*$'\r\n'}
message=${message%$'\r\n\r\n'x}
case "$message" in
  "$prefix"*[!.[:space:]].) ;;
  *) fail "EFOpenError message: $message" ;;
esac
case "$report" in
  "Exception EFOpenError in Modul orvexport.exe bei "????????$'.\r\n'*) ;;
  *) fail "report: $(od -An -c "$dir.err" | head -4)" ;;
esac
[ "$status" = 1 ] || fail "exit status $status"
expect_file OrvA.dat < <(printf 'old A')
expect_file OrvB.dat < <(printf 'old B')

new_case "OrvA.dat on a full disk"
text=$start
for month in 1 2 3 4 5; do text+="[Monat20040$month]\r\nSumme=1\r\nSozialanteil=2\r\n"; done
settings "$text"
ln -s /dev/full "$dir/OrvA.dat"
run LC_ALL=de_DE.UTF-8
expect_report EInOutError 'E/A-Fehler 112.'
expect_file OrvB.dat < <(lines 4 " $two")

new_case "a read-only OrvB.dat"
settings "$start"'[Monat200401]\r\nSumme=1\r\n'
printf 'old B' >"$dir/OrvB.dat"
chmod 444 "$dir/OrvB.dat"
if [ "$(id -u)" = 0 ]; then
  # Root may write any file, under Wine too: the run is nobody's, in a
  # prefix of nobody's own, with copies that nobody may read.
  mkdir "$scratch/nobody" "$scratch/bin"
  chown 65534:65534 "$scratch/nobody"
  cp "$exe" "$here/wine_prefix.sh" "$scratch/bin/"
  chmod -R a+rX "$scratch/bin"
  nobody_prefix="$scratch/nobody/prefix"
  as_nobody env HOME="$scratch/nobody" bash "$scratch/bin/wine_prefix.sh" start "$nobody_prefix"
  (cd "$dir" && as_nobody env WINEPREFIX="$nobody_prefix" HOME="$scratch/nobody" LC_ALL=de_DE.UTF-8 \
    "$wine" "$scratch/bin/$(basename "$exe")" >"$dir.out" 2>"$dir.err" </dev/null)
  status=$?
else
  run LC_ALL=de_DE.UTF-8
fi
expect_report EInOutError 'Dateizugriff verweigert.'
expect_file OrvA.dat </dev/null
expect_file OrvB.dat < <(printf 'old B')

# --help, Windows' own /? and --version answer on standard output, with
# CR LF, and touch no file: a run in this folder, which has no settings
# file, would empty the older OrvA.dat.
for argument in --help '/?' --version; do
  new_case "orvexport $argument beside an older series file"
  printf 'older A' >"$dir/OrvA.dat"
  (cd "$dir" && LC_ALL=de_DE.UTF-8 "$wine" "$exe" "$argument" >"$dir.out" 2>"$dir.err" </dev/null)
  status=$?
  [ "$status" = 0 ] || fail "exit status $status"
  [ ! -s "$dir.err" ] || fail "standard error: $(head -c 200 "$dir.err")"
  expect_file OrvA.dat < <(printf 'older A')
  [ ! -e "$dir/OrvB.dat" ] || fail "OrvB.dat was written"
  first=Aufruf:
  [ "$argument" != --version ] || first=orvexport
  [ "$(head -n 1 "$dir.out" | cut -d ' ' -f 1)" = "$first" ] || fail "standard output: $(head -c 200 "$dir.out")"
  [ "$(grep -c $'\r$' "$dir.out")" = "$(wc -l <"$dir.out")" ] || fail "standard output has lines without CR LF"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all cases passed"
