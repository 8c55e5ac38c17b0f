#!/usr/bin/env bash
# orvcheck_end_to_end.sh WINE ORVCHECK_EXE
#
# Runs orvcheck.exe under Wine, each case in a fresh directory, with its
# output redirected to a file: the lines end with CR LF and are in the
# console's code page, and /? asks for help as on Windows. WINEPREFIX names
# a prefix whose server is running (see wine_prefix.sh).
set -uo pipefail
wine=$1
exe=$(realpath "$2")
export WINEDEBUG=-all

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}
new_case() {
  case_name=$1
  dir=$(mktemp -d "$scratch/case.XXXXXX")
}
run() {
  (cd "$dir" && env LC_ALL=de_DE.UTF-8 "$wine" "$exe" "$@" >"$dir.out" 2>"$dir.err" </dev/null)
  status=$?
}

new_case "findings, redirected"
printf '[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=1\r\n' >"$dir/A_Orvalek.orv"
run
[ "$status" = 2 ] || fail "status $status"
# The German locale's OEM code page is 850, where "ü" is the byte 0x81.
expected=$(printf '%s\r\n' \
  'A_Orvalek.orv:3: Fehler W002: [Monat202301] hat keinen Schlüssel Sozialanteil, der Monat geht mit -2147483648 in die Reihe ein: tragen Sie Sozialanteil=... ein' \
  '1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Schlüssel fehlt)' |
  iconv -f UTF-8 -t CP850 | od -An -tx1)
actual=$(od -An -tx1 <"$dir.out")
[ "$expected" = "$actual" ] || fail "output: $(cat -v "$dir.out")"
[ ! -s "$dir.err" ] || fail "standard error: $(cat "$dir.err")"

# Values written with the decimal point under the German region settings:
# the region settings are named as the cause, once for the whole file.
new_case "the region settings as the cause"
printf '[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=3130.47\r\nSozialanteil=12.5\r\n' >"$dir/A_Orvalek.orv"
run
[ "$status" = 2 ] || fail "status $status"
expected=$(printf '%s\r\n' \
  "A_Orvalek.orv: Fehler W020: alle 2 Werte, die orvexport nicht als Zahl liest (Zeilen 4 und 5), sind mit dem Dezimaltrennzeichen '.' geschrieben, die Sprachumgebung des Laufs hat ',': wahrscheinlich ist nicht die Datei falsch, sondern die Sprachumgebung; ändern Sie die Werte nicht, sondern stellen Sie in den Regionseinstellungen von Windows das Dezimaltrennzeichen '.' ein" \
  "1 Monat wird exportiert (202301); 2 der 2 Werte fehlen und gehen als -2147483648 ein (2× Dezimaltrennzeichen '.')" |
  iconv -f UTF-8 -t CP850 | od -An -tx1)
actual=$(od -An -tx1 <"$dir.out")
[ "$expected" = "$actual" ] || fail "output: $(cat -v "$dir.out")"

# --korrigieren puts the new file in the old one's place and keeps the old.
new_case "--korrigieren"
before=$'[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=573,17-\r\nSozialanteil=2\r\n'
printf '%s' "$before" >"$dir/A_Orvalek.orv"
run --korrigieren
[ "$status" = 0 ] || fail "status $status: $(cat -v "$dir.out" "$dir.err")"
cmp -s "$dir/A_Orvalek.orv" <(printf '%s' "${before/573,17-/-573,17}") || fail "file: $(cat -v "$dir/A_Orvalek.orv")"
cmp -s "$dir/A_Orvalek.orv.bak" <(printf '%s' "$before") || fail "backup: $(cat -v "$dir/A_Orvalek.orv.bak")"
[ ! -e "$dir/A_Orvalek.orv.neu" ] || fail "the new file is left beside"
grep -q 'Summe=573,17- ist jetzt Summe=-573,17' "$dir.out" || fail "output: $(cat -v "$dir.out")"

for asked in '/?' -h --help; do
  new_case "help by $asked"
  run "$asked"
  [ "$status" = 0 ] || fail "status $status"
  head -c 43 "$dir.out" | cmp -s - <(printf 'Aufruf: orvcheck [--alle] [--tsv] [DATEI]\r\n') ||
    fail "output: $(head -n 2 "$dir.out" | cat -v)"
  # Every line ends with CR LF, none with LF alone.
  # shellcheck disable=SC2094 # both read the file
  if tr -d '\r' <"$dir.out" | cmp -s - "$dir.out" || grep -q $'[^\r]$' "$dir.out"; then
    fail "a line without CR: $(cat -v "$dir.out" | head -n 3)"
  fi
done

# A file dropped on orvcheck.exe in Explorer is its argument: a full path,
# here with a blank in a folder's name, from another current directory. The
# series files are looked for beside it. With output redirected, the check
# does not wait for the Enter key at its end.
new_case "a file dropped on it"
mkdir "$dir/Neuer Ordner"
printf '[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=1\r\nSozialanteil=2\r\n' \
  >"$dir/Neuer Ordner/A_Orvalek.orv"
# Wine's drive Z: is the root of the Unix file system.
unix_path="$dir/Neuer Ordner/A_Orvalek.orv"
dropped="Z:${unix_path//\//\\}"
run "$dropped"
[ "$status" = 0 ] || fail "status $status: $(cat -v "$dir.out")"
cmp -s "$dir.out" <(printf '1 Monat wird exportiert (202301), alle 2 Werte werden gelesen\r\n') ||
  fail "output: $(cat -v "$dir.out")"
grep -q 'Eingabetaste' "$dir.out" && fail "waits with its output redirected"

# Code page 850 has no euro sign: it is written by its name, not as "?".
new_case "a euro sign on code page 850"
printf '[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=\x80 12\r\nSozialanteil=2\r\n' \
  >"$dir/A_Orvalek.orv"
run
[ "$status" = 2 ] || fail "status $status"
head -n 1 "$dir.out" | grep -q '^A_Orvalek.orv:4: Fehler W005: Summe=<Euro-Zeichen> 12 ' ||
  fail "output: $(cat -v "$dir.out")"

# A folder named OrvA.dat: the run's create fails, and so does the check,
# with the run's report.
new_case "OrvA.dat is a folder"
printf '[Startdaten]\r\nBuchungsmonat=202301\r\n[Monat202301]\r\nSumme=1\r\nSozialanteil=2\r\n' \
  >"$dir/A_Orvalek.orv"
mkdir "$dir/OrvA.dat"
run
[ "$status" = 1 ] || fail "status $status"
head -n 1 "$dir.out" | grep -q '^A_Orvalek.orv: Fehler D003: OrvA.dat ist ein Verzeichnis, ' ||
  fail "output: $(cat -v "$dir.out")"
grep -q $'^Exception EInOutError in Modul orvexport bei [0-9A-F]\{8\}\.\r$' "$dir.err" ||
  fail "report: $(cat -v "$dir.err")"
grep -q $'^Dateizugriff verweigert\.\r$' "$dir.err" || fail "report: $(cat -v "$dir.err")"

# A look-alike beside the missing file, as Notepad saves it.
new_case "A_Orvalek.orv.txt beside a missing A_Orvalek.orv"
printf '[Startdaten]\r\n' >"$dir/A_Orvalek.orv.txt"
run
[ "$status" = 2 ] || fail "status $status"
head -n 1 "$dir.out" | grep -q "daneben liegt 'A_Orvalek.orv.txt': benennen Sie sie in A_Orvalek.orv um"$'\r$' ||
  fail "output: $(cat -v "$dir.out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all cases passed"
