#!/usr/bin/env bash
# orvplot_test.sh ORVEXPORT SOURCE_DIR
# Runs orvplot on the example's series and on hand-made series with gaps, each
# in a fresh directory, and checks the picture and what was drawn.
set -euo pipefail
orvexport=$(realpath "$1")
source_dir=$(cd "$2" && pwd)
orvplot=$source_dir/plot/orvplot
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL [$case]: $*" >&2; failures=$((failures + 1)); }

# A series file as orvexport writes it. Each word is one month: a whole
# number k stands for k thousand, "-" for the missing value, "." for a month
# that has no line in this file.
series() {
  local counter=0 word
  for word in $1; do
    case "$word" in
      .) ;;
      -) printf '%d   -2.14748364800000E+0009\r\n' "$counter" ;;
      *) printf '%d    %d.00000000000000E+0003\r\n' "$counter" "$word" ;;
    esac
    counter=$((counter + 1))
  done
}

check_png() {
  local file=$1 width=$2 height=$3 bytes
  [ -s "$file" ] || { fail "$file missing or empty"; return; }
  # Signature, then the IHDR chunk: length, type, width and height big-endian.
  bytes=$(od -An -tu1 -N24 "$file" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  local -a b=($bytes)
  [ "${b[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$file is no PNG: ${b[*]:0:8}"
  [ "${b[*]:12:4}" = "73 72 68 82" ] || fail "$file has no IHDR first"
  local w=$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] ))
  local h=$(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))
  [ "$w x $h" = "$width x $height" ] || fail "$file is $w x $h, not $width x $height"
}

# Expected measures of one file: points drawn, values left out, segments drawn.
check_drawn() {
  local measures=$1 file=$2 points=$3 missing=$4 segments=$5
  local line
  line=$(grep "^$file " <<<"$measures") || { fail "no measure of $file"; return; }
  read -r _ got_points got_missing lowest got_segments lowest_end <<<"$line"
  [ "$got_points $got_missing $got_segments" = "$points $missing $segments" ] ||
    fail "$file: drew $got_points points, left out $got_missing, $got_segments segments;" \
      "expected $points, $missing, $segments"
  awk -v a="$lowest" -v b="$lowest_end" 'BEGIN { exit !(a > -1e9 && b > -1e9) }' ||
    fail "$file: a drawn value lies below -1e9 (lowest point $lowest, lowest segment end $lowest_end)"
}

measure() {
  gnuplot -c "$source_dir/tests/plot/plotted_values.gp" "$source_dir/plot/orvplot.gp" measured.png 2>&1
}

# ---- The example, exported under a German locale.
case=example
dir=$scratch/$case && mkdir "$dir" && cd "$dir"
cp "$source_dir/examples/A_Orvalek.orv" .
LC_ALL=de_DE.UTF-8 "$orvexport" || fail "orvexport ended with status $?"
"$orvplot" || fail "orvplot ended with status $?"
check_png orvplot.png 960 540
measures=$(measure) || fail "measuring failed: $measures"
check_drawn "$measures" OrvA.dat 24 0 23
check_drawn "$measures" OrvB.dat 23 1 21
[ "$(tail -n 1 <<<"$measures")" = "Summe und Sozialanteil ab Januar 2023" ] ||
  fail "title: $(tail -n 1 <<<"$measures")"

# ---- Gaps: columns are case, series A, series B, then points, values left
# out and segments expected in A and in B.
while IFS='|' read -r case a b expect_a expect_b; do
  dir=$scratch/$case && mkdir "$dir" && cd "$dir"
  series "$a" >OrvA.dat
  series "$b" >OrvB.dat
  "$orvplot" -o gaps.png || fail "orvplot ended with status $?"
  check_png gaps.png 960 540
  measures=$(measure) || fail "measuring failed: $measures"
  check_drawn "$measures" OrvA.dat $expect_a
  check_drawn "$measures" OrvB.dat $expect_b
done <<'CASES'
missing at start, middle and end|- 3 4 3 - 5 6 4 3 -|1 1 2 1 1 2 1 1 2 1|7 3 5|10 0 9
a month without a line in one file|3 4 3 5 6 4 3|1 1 2 . 1 2 1|7 0 6|6 0 4
one file ends early|3 4 3 5 6 4 3|1 1 2|7 0 6|3 0 2
a lone value between two gaps|- 4 - 5 6|- 1 -|3 2 1|1 2 0
CASES

# ---- The title names the start month the way orvexport reads it.
while IFS='|' read -r case settings title; do
  dir=$scratch/title-$case && mkdir "$dir" && cd "$dir"
  series "3 4" >OrvA.dat
  series "1 1" >OrvB.dat
  [ "$settings" = none ] || printf "$settings" >A_Orvalek.orv
  got=$(measure | tail -n 1)
  [ "$got" = "$title" ] || fail "title '$got', expected '$title'"
done <<'CASES'
none|none|Summe und Sozialanteil
any case and blanks|; Kopf\r\nBuchungsmonat=199901\r\n[ startdaten ]\r\n  BUCHUNGSMONAT = 200312 \r\n|Summe und Sozialanteil ab Dezember 2003
last section counts|[Startdaten]\nBuchungsmonat=200001\n[Monat200001]\nSumme=1\n[STARTDATEN]\nBuchungsmonat=200105\n|Summe und Sozialanteil ab Mai 2001
last section without the key|[Startdaten]\nBuchungsmonat=200001\n[Startdaten]\nAnderes=1\n|Summe und Sozialanteil
a key that is no month|[Startdaten]\nBuchungsmonat=2003AB\n|Summe und Sozialanteil ab 2003AB
CASES

# ---- Nothing to draw: a run that exported no month, or none at all.
for case in "no month" "no series files"; do
  dir=$scratch/$case && mkdir "$dir" && cd "$dir"
  [ "$case" = "no series files" ] || : >OrvA.dat >OrvB.dat
  status=0
  "$orvplot" 2>stderr || status=$?
  [ "$status" = 1 ] || fail "orvplot ended with status $status, expected 1"
  grep -q '^orvplot: ' stderr || fail "no message from orvplot"
  [ ! -e orvplot.png ] || fail "a picture was drawn"
done

# ---- SVG on request.
case=svg
cd "$scratch/example"
"$orvplot" --svg || fail "orvplot --svg ended with status $?"
grep -q '<svg' orvplot.svg || fail "orvplot.svg is no SVG"
grep -q 'width="960" height="540"' orvplot.svg || fail "orvplot.svg is not 960 x 540"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all plot checks passed"
