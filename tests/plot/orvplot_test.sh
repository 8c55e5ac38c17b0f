#!/usr/bin/env bash
# orvplot_test.sh ORVEXPORT SOURCE_DIR ORVPLOT
# Runs orvplot (ORVPLOT, with its orvplot.gp beside it or under share/) on
# the example's series and on hand-made ones, each in a fresh directory. It
# reads back what gnuplot was given to draw (the plots written as a table
# instead of a picture) and checks the pictures, the messages and that a
# failed run leaves an earlier picture as it was.
set -uo pipefail
orvexport=$(realpath "$1")
source_dir=$(cd "$2" && pwd)
orvplot=$(realpath "$3")
plot_script=$(dirname "$orvplot")/orvplot.gp
[ -f "$plot_script" ] || plot_script=$(dirname "$orvplot")/../share/orvexport/orvplot.gp
# orvcheck beside orvexport, installed or in the build tree.
orvcheck=$(dirname "$orvexport")/orvcheck
[ -x "$orvcheck" ] || orvcheck=$(dirname "$orvexport")/check/orvcheck
[ -x "$orvcheck" ] || { echo "no orvcheck beside $orvexport" >&2; exit 1; }
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL [$case]: $*" >&2; failures=$((failures + 1)); }
fresh() {
  dir=$scratch/$1
  mkdir -p "$dir" && cd "$dir" || { echo "cannot make $dir" >&2; exit 1; }
}
# Fails the case when the folder holds a file not named in the arguments.
only_files() {
  local name patterns=() left
  for name in "$@"; do patterns+=(-e "$name"); done
  left=$(find . -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -v -x -F "${patterns[@]}")
  [ -z "$left" ] || fail "files left: $(echo "$left" | tr '\n' ' ')"
}

# A series file as orvexport writes it. Each word is one month: a whole
# number k stands for k thousand, "-" for the missing value, "." for a month
# that has no line in this file; "C:k" puts k at the month counter C.
series() {
  local counter=0 word
  for word in $1; do
    case "$word" in *:*) counter=${word%%:*}; word=${word#*:} ;; esac
    case "$word" in
      .) ;;
      -) printf '%d   -2.14748364800000E+0009\r\n' "$counter" ;;
      *) printf '%d    %d.00000000000000E+0003\r\n' "$counter" "$word" ;;
    esac
    counter=$((counter + 1))
  done
}
start_month() { printf '[Startdaten]\r\nBuchungsmonat=%s\r\n' "$1" >A_Orvalek.orv; }
# A settings file whose walk runs COUNT months from START (YYYYMM), each
# month with its two values.
walk() {
  local year=${1:0:4} month=$((10#${1:4:2})) n
  printf '[Startdaten]\r\nBuchungsmonat=%s\r\n' "$1"
  for ((n = 0; n < $2; n++)); do
    printf '[Monat%04d%02d]\r\nSumme=1\r\nSozialanteil=1\r\n' "$year" "$month"
    month=$((month + 1))
    [ "$month" -le 12 ] || { month=1; year=$((year + 1)); }
  done
}

# What gnuplot was given, per panel (A above, B below), into d: the points
# drawn as "month:value" (the value rounded to a whole number), the lines
# drawn as "from-to" (gnuplot joins two neighbouring points that are both
# defined), the months marked as missing and the lone values drawn large,
# then the script's axes. Each panel plots the marks, the curve and the
# lone values, in this order. It runs in the test's own shell, never in a
# subshell, so that what it finds fails the test. ORVCHECK is the orvcheck
# for orvplot.gp, the build's unless given.
drawn() {
  d=
  gnuplot -c "$source_dir/tests/plot/drawn.gp" "$plot_script" table.txt "${1-$orvcheck}" 2>drawn.err >axes.txt ||
    { fail "drawing into a table failed: $(cat drawn.err)"; return; }
  [ ! -s drawn.err ] || fail "gnuplot warned: $(cat drawn.err)"
  d=$(awk '
    $1 == "#" && $2 == "Curve" && $4 == "of" { curve = $3; if (curve == 0) panel = panel == "" ? "A" : "B"
                                               defined = 0; next }
    /^#/ || NF == 0 { next }
    curve == 0 && $NF == "i" { missing[panel] = missing[panel] " " $1 }
    curve == 1 { if ($NF == "i") { points[panel] = points[panel] " " $1 ":" sprintf("%.0f", $2)
                                   if (defined && $1 == previous + 1) lines[panel] = lines[panel] " " previous "-" $1 }
                 defined = $NF == "i"; previous = $1 }
    curve == 2 && $NF == "i" { lone[panel] = lone[panel] " " $1 }
    END { for (p = 0; p < 2; p++) { q = p ? "B" : "A"
            print q " points:" points[q]; print q " lines:" lines[q]
            print q " missing:" missing[q]; print q " lone:" lone[q] } }
  ' table.txt && cat axes.txt) || fail "the table of what was drawn cannot be read"
}
expect_line() {  # expect_line TEXT PREFIX EXPECTED
  local got
  got=$(grep -m1 "^$2" <<<"$1")
  [ "$got" = "$2$3" ] || fail "expected '$2$3', got '$got'"
}
check_png() {
  local file=$1 size=$2 got
  got=$(file -b "$file" 2>/dev/null)
  [[ "$got" == "PNG image data, ${size/x/ x }, "* ]] || fail "$file: '$got', expected a PNG of $size"
}
# Every month of 0..LAST as it appears in a list: "0:3 1:4 ..." style lists
# are built from a series text by expected_points.
expected_points() {
  local counter=0 word out=
  for word in $1; do
    case "$word" in -|.) ;; *) out+=" $counter:${word}000" ;; esac
    counter=$((counter + 1))
  done
  echo "$out"
}

# ---- The example, exported under a German locale, drawn by orvplot.
case=example
fresh example
cp "$source_dir/examples/A_Orvalek.orv" .
LC_ALL=de_DE.UTF-8 "$orvexport" || fail "orvexport ended with status $?"
"$orvplot" 2>stderr || fail "orvplot ended with status $?"
[ ! -s stderr ] || fail "orvplot wrote: $(cat stderr)"
check_png orvplot.png 960x540
only_files A_Orvalek.orv OrvA.dat OrvB.dat orvplot.png stderr
drawn
expect_line "$d" "A points: " "0:3130 1:3354 2:2893 3:4085 4:3871 5:3551 6:3042 7:3100 8:4098 9:3929 10:3071 11:3678 12:3997 13:2921 14:3740 15:3049 16:2925 17:4012 18:3220 19:3601 20:3987 21:3380 22:3403 23:3227"
expect_line "$d" "A lines: " "$(for n in $(seq 0 22); do printf '%d-%d ' "$n" $((n + 1)); done | sed 's/ $//')"
# August 2023 (month 7) has no Sozialanteil: no point, no line to or from it.
expect_line "$d" "B points: " "0:573 1:619 2:556 3:833 4:723 5:669 6:557 8:840 9:802 10:581 11:743 12:825 13:579 14:730 15:592 16:609 17:788 18:667 19:744 20:779 21:669 22:629 23:660"
expect_line "$d" "B lines: " "0-1 1-2 2-3 3-4 4-5 5-6 $(for n in $(seq 8 22); do printf '%d-%d ' "$n" $((n + 1)); done | sed 's/ $//')"
expect_line "$d" "title=" "Summe und Sozialanteil: Januar 2023 – Dezember 2024"
expect_line "$d" "ticks=" "0:Jan 2023|3:Apr 2023|6:Jul 2023|9:Okt 2023|12:Jan 2024|15:Apr 2024|18:Jul 2024|21:Okt 2024"
expect_line "$d" "x=" "-0.5:23.5"
expect_line "$d" "note=" ""
# Each series has its own axis around its own values.
awk -F '[=:]' '/^yA=/ { ok = $2 > 2700 && $2 < 2893 && $3 > 4098 && $3 < 4300 }
               /^yB=/ { ok = ok && $2 > 450 && $2 < 556 && $3 > 839 && $3 < 950 } END { exit !ok }' <<<"$d" ||
  fail "y ranges: $(grep '^y' <<<"$d" | tr '\n' ' ')"

# ---- Gaps: columns are case, series A, series B, then for A and for B the
# lines drawn, the months marked as missing and the lone values drawn large.
# Each month with a value is a point; a line joins two neighbouring months
# that both have one; a month whose value is missing is marked, one without
# a line is not.
while IFS='|' read -r case a b lines_a lines_b missing_a missing_b lone_a lone_b; do
  fresh "$case"
  series "$a" >OrvA.dat
  series "$b" >OrvB.dat
  start_month 202301
  "$orvplot" -o gaps.png 2>stderr || fail "orvplot ended with status $?"
  [ ! -s stderr ] || fail "orvplot wrote: $(cat stderr)"
  check_png gaps.png 960x540
  drawn
  expect_line "$d" "A points:" "$(expected_points "$a")"
  expect_line "$d" "B points:" "$(expected_points "$b")"
  expect_line "$d" "A lines:" "$lines_a"
  expect_line "$d" "B lines:" "$lines_b"
  expect_line "$d" "A missing:" "$missing_a"
  expect_line "$d" "B missing:" "$missing_b"
  expect_line "$d" "A lone:" "$lone_a"
  expect_line "$d" "B lone:" "$lone_b"
done <<'CASES'
missing at start, middle and end|- 3 4 3 - 5 6 4 3 -|1 1 2 1 1 2 1 1 2 1| 1-2 2-3 5-6 6-7 7-8| 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9| 0 4 9|||
a month without a line in one file|3 4 3 5 6 4 3|1 1 2 . 1 2 1| 0-1 1-2 2-3 3-4 4-5 5-6| 0-1 1-2 4-5 5-6||||
one file ends early|3 4 3 5 6 4 3|1 1 2| 0-1 1-2 2-3 3-4 4-5 5-6| 0-1 1-2||||
a lone value between two gaps|- 4 - 5 6|- 1 -| 3-4|| 0 2| 0 2| 1| 1
lone values at both ends|5 - 3 4 - 6|1 1 1 1 1 1| 2-3| 0-1 1-2 2-3 3-4 4-5| 1 4|| 0 5|
one series all missing|- - -|1 2 3|| 0-1 1-2| 0 1 2|||
one file without a line|3 4 5|| 0-1 1-2|||||
CASES
# The last two: the panel of the other series says that every value is missing.

# ---- The months of the axis and the title are those orvcheck names for the
# settings file; a key that is no month, or fewer months than the series
# have, leave the month counter, and the key below says so. Columns, apart by
# '#': case, settings file (printf text, "walk:YYYYMM" for a walk of as many
# months as the series have, or "none"), months, title, labelled ticks, note.
while IFS='#' read -r case settings months title ticks note; do
  fresh "axis $case"
  words=$(printf '3 %.0s' $(seq "$months"))
  series "$words" >OrvA.dat
  series "$words" >OrvB.dat
  case "$settings" in
    none) ;;
    walk:*) walk "${settings#walk:}" "$months" >A_Orvalek.orv ;;
    *) printf '%b' "$settings" >A_Orvalek.orv ;;
  esac
  drawn
  expect_line "$d" "title=" "$title"
  expect_line "$d" "ticks=" "$ticks"
  expect_line "$d" "note=" "$note"
  expect_line "$d" "x=" "-0.5:$((months - 1)).5"
done <<'CASES'
one month#walk:202412#1#Summe und Sozialanteil: Dezember 2024#0:Dez 2024#
year's end#walk:202311#3#Summe und Sozialanteil: November 2023 – Januar 2024#0:Nov 2023|1:Dez 2023|2:Jan 2024#
August and September#walk:202308#3#Summe und Sozialanteil: August 2023 – Oktober 2023#0:Aug 2023|1:Sep 2023|2:Okt 2023#
any case and blanks#; Kopf\r\nBuchungsmonat=199901\r\n[ startdaten ]\r\n  BUCHUNGSMONAT = 200312 \r\n[monat200312]\r\nSumme=1\r\n[MONAT200401]\r\nsumme=1\r\n#2#Summe und Sozialanteil: Dezember 2003 – Januar 2004#0:Dez 2003|1:Jan 2004#
last section counts#[Startdaten]\nBuchungsmonat=200001\n[Monat200001]\nSumme=1\n[STARTDATEN]\nBuchungsmonat=200105\n[Monat200105]\nSumme=1\n[Monat200106]\nSumme=1\n#2#Summe und Sozialanteil: Mai 2001 – Juni 2001#0:Mai 2001|1:Jun 2001#
ten years by the year#walk:201507#120#Summe und Sozialanteil: Juli 2015 – Juni 2025#6:2016|18:2017|30:2018|42:2019|54:2020|66:2021|78:2022|90:2023|102:2024|114:2025#
fewer months than lines#[Startdaten]\nBuchungsmonat=202301\n[Monat202301]\nSumme=1\n#3#Summe und Sozialanteil: Monatszähler 0 – 2#0:0|1:1|2:2#Monatszähler statt Monaten: orvcheck findet in A_Orvalek.orv nur 1 der 3 Monate
last section without the key#[Startdaten]\nBuchungsmonat=200001\n[Monat200001]\nSumme=1\n[Startdaten]\nAnderes=1\n#3#Summe und Sozialanteil: Monatszähler 0 – 2#0:0|1:1|2:2#Monatszähler statt Monaten: orvcheck findet in A_Orvalek.orv nur 0 der 3 Monate
a key that is no month#[Startdaten]\nBuchungsmonat=2003AB\n[Monat2003AB]\nSumme=1\n#2#Summe und Sozialanteil: Monatszähler 0 – 1#0:0|1:1#Monatszähler statt Monaten: „2003AB“ ist kein Monat JJJJMM
month 13#[Startdaten]\nBuchungsmonat=202313\n[Monat202313]\nSumme=1\n#2#Summe und Sozialanteil: Monatszähler 0 – 1#0:0|1:1#Monatszähler statt Monaten: „202313“ ist kein Monat JJJJMM
a year with a leading zero#[Startdaten]\nBuchungsmonat=099912\n[Monat099912]\nSumme=1\n#2#Summe und Sozialanteil: Monatszähler 0 – 1#0:0|1:1#Monatszähler statt Monaten: „099912“ ist kein Monat JJJJMM
no settings file#none#30#Summe und Sozialanteil: Monatszähler 0 – 29#0:0|2:2|4:4|6:6|8:8|10:10|12:12|14:14|16:16|18:18|20:20|22:22|24:24|26:26|28:28#Monatszähler statt Monaten: kein A_Orvalek.orv im Ordner
CASES

# ---- The months are orvcheck's own: an orvcheck that names others, with
# its columns in another order and one more, moves the axis, whether it is
# given or found on the PATH; without one the axis shows the month counter.
# Columns: case, the orvcheck given to orvplot.gp ("fake" for the one below),
# title, note.
fresh "orvcheck names the months"
series "3 4" >OrvA.dat && series "1 2" >OrvB.dat
walk 202301 2 >A_Orvalek.orv
mkdir -p bin
cat >bin/orvcheck <<'SCRIPT'
#!/bin/sh
case "$1" in
  --version) echo "orvcheck 9.9" ;;
  --tsv) printf 'regel\tschluessel\tmonat\tstatus\n-\tSumme\t203011\tgelesen\n-\tSozialanteil\t203011\tgelesen\n'
         printf 'R1\tSumme\t203012\tfehlt\n' ;;
esac
SCRIPT
chmod +x bin/orvcheck
while IFS='|' read -r case given title note; do
  [ "$given" != fake ] || given=$dir/bin/orvcheck
  PATH=$dir/bin:$PATH drawn "$given"
  expect_line "$d" "title=" "$title"
  expect_line "$d" "note=" "$note"
done <<'CASES'
given|fake|Summe und Sozialanteil: November 2030 – Dezember 2030|
on the PATH||Summe und Sozialanteil: November 2030 – Dezember 2030|
not there|/nonexistent/orvcheck|Summe und Sozialanteil: Monatszähler 0 – 1|Monatszähler statt Monaten: orvcheck ist nicht zu finden
CASES

# ---- Amounts are written the German way whatever the locale: a point
# between thousands, a comma before decimals, and each label says the amount
# it stands at. Columns: case, the lines of OrvA.dat, a label that must be
# among them.
while IFS='|' read -r case lines label; do
  fresh "amounts $case"
  printf '%b' "$lines" >OrvA.dat
  series "1 2" >OrvB.dat
  walk 202301 2 >A_Orvalek.orv
  drawn
  amounts=$(grep -m1 '^amountsA=' <<<"$d")
  amounts=${amounts#amountsA=}
  [[ ", $amounts" == *", \"$label\" "* ]] || fail "no label $label among: $amounts"
  awk -v list="$amounts" 'BEGIN {
    n = split(list, ticks, ", ")
    for (i = 1; i <= n; i++) {
      if (!match(ticks[i], /^"-?[0-9][0-9]?[0-9]?(\.[0-9][0-9][0-9])*(,[0-9]+)?" /)) {
        print "form: " ticks[i]; bad = 1; continue
      }
      label = substr(ticks[i], 2, RLENGTH - 3); value = substr(ticks[i], RLENGTH + 1) + 0
      gsub(/\./, "", label); sub(/,/, ".", label)
      if ((label - value) ^ 2 > 1e-12 * (value ^ 2 + 1)) { print "value: " ticks[i]; bad = 1 }
    }
    if (n < 2) { print "fewer than two labels"; bad = 1 }
    exit bad }' >amounts.err || fail "amounts: $(cat amounts.err)"
done <<'CASES'
millions|0    1.60000000000000E+0006\r\n1    1.70000000000000E+0006\r\n|1.600.000
negative|0   -1.52000000000000E+0006\r\n1   -1.40000000000000E+0006\r\n|-1.500.000
decimals|0    1.20000000000000E+0000\r\n1    1.45000000000000E+0000\r\n|1,3
below a thousand|0    6.00000000000000E+0002\r\n1    8.00000000000000E+0002\r\n|700
CASES

# A one-month file gets a y range around its value, not an empty one.
case="one month y range"
fresh "axis one month"
drawn
expect_line "$d" "yA=" "2700.00:3300.00"

# ---- Nothing to draw: one German line that names orvcheck, status 1, and an
# earlier picture byte for byte as it was. Columns: case, series A, series B
# ("none" for no file), the message's start.
while IFS='|' read -r case a b message; do
  fresh "$case"
  [ "$a" = none ] || series "$a" >OrvA.dat
  [ "$b" = none ] || series "$b" >OrvB.dat
  head -c 3000 /dev/urandom >orvplot.png && cp orvplot.png before.png
  status=0
  "$orvplot" 2>stderr || status=$?
  [ "$status" = 1 ] || fail "orvplot ended with status $status, expected 1"
  [ "$(wc -l <stderr)" = 1 ] || fail "expected one line, got: $(cat stderr)"
  grep -q "^orvplot: $message" stderr || fail "message: $(cat stderr)"
  grep -q "orvexport\|orvcheck" stderr || fail "the message names neither orvexport nor orvcheck"
  cmp -s orvplot.png before.png || fail "the earlier picture was changed"
  kept=(before.png orvplot.png stderr)
  [ "$a" = none ] || kept+=(OrvA.dat)
  [ "$b" = none ] || kept+=(OrvB.dat)
  only_files "${kept[@]}"
  for name in "${kept[@]}"; do [ -e "$name" ] || fail "$name is gone"; done
done <<'CASES'
no month|||OrvA.dat und OrvB.dat enthalten keinen Monat; orvcheck
all values missing|- - -|- - -|alle Werte fehlen (-2147483648), es gibt nichts zu zeichnen; orvcheck
one month missing|-|-|alle Werte fehlen
no series files|none|none|OrvA.dat fehlt im Ordner; zuerst orvexport
OrvB.dat missing|3 4|none|OrvB.dat fehlt im Ordner
a counter no walk reaches|3 4|1 2 1200000:5|OrvB.dat nennt Monat 1200000, mehr als 1200000 Monate
CASES

# ---- gnuplot failing part-way, having written half a picture: the earlier
# picture stays and the half one goes.
case="gnuplot fails"
fresh "$case"
series "3 4" >OrvA.dat && series "1 2" >OrvB.dat
mkdir bin
cat >bin/gnuplot <<'EOF'
#!/bin/sh
printf 'half a picture' >"$4"
echo 'line 99: something went wrong' >&2
exit 1
EOF
chmod +x bin/gnuplot
printf 'good picture' >orvplot.png
status=0
PATH=$dir/bin:$PATH "$orvplot" 2>stderr || status=$?
[ "$status" = 1 ] || fail "orvplot ended with status $status, expected 1"
grep -q '^orvplot: gnuplot hat kein Bild gezeichnet' stderr || fail "message: $(cat stderr)"
grep -q 'something went wrong' stderr || fail "gnuplot's own message is not passed on"
[ "$(cat orvplot.png)" = "good picture" ] || fail "the earlier picture was changed"
only_files OrvA.dat OrvB.dat orvplot.png stderr bin

# ---- The format follows the name or --format; a name of another format is
# refused. Columns: case, arguments, status, file written, what file(1) says.
cd "$scratch/example" || exit 1
while IFS='|' read -r case arguments status output kind; do
  rm -f out.* bild orvplot.svg orvplot.pdf
  got=0
  eval "\"\$orvplot\" $arguments" 2>stderr >stdout || got=$?
  [ "$got" = "$status" ] || fail "status $got, expected $status ($(cat stderr))"
  if [ -n "$output" ]; then
    [[ "$(file -b "$output")" == "$kind"* ]] || fail "$output: $(file -b "$output"), expected $kind"
  else
    [ "$(wc -l <stderr)" = 2 ] && grep -q '^orvplot: ' stderr || fail "expected a message and a hint: $(cat stderr)"
    written=$(find . -mindepth 1 -maxdepth 1 \( -name 'out*' -o -name '.*' \) -printf '%f ')
    [ -z "$written" ] || fail "files written: $written"
  fi
done <<'CASES'
pdf by name|-o out.pdf|0|out.pdf|PDF document
svg by name|-o out.svg|0|out.svg|SVG Scalable Vector Graphics image
capitals|-o out.SVG|0|out.SVG|SVG Scalable Vector Graphics image
png by name|-o out.png|0|out.png|PNG image data, 960 x 540
format without extension|--format svg -o bild|0|bild|SVG Scalable Vector Graphics image
--svg|--svg|0|orvplot.svg|SVG Scalable Vector Graphics image
--pdf|--pdf|0|orvplot.pdf|PDF document
size|--size 1280x720 -o out.png|0|out.png|PNG image data, 1280 x 720
title|--title 'Haushalt 2023/24' -o out.png|0|out.png|PNG image data
unknown extension|-o out.jpg|64||
name against format|-o out.svg --format png|64||
unknown format|--format gif -o out|64||
bad size|--size 12 -o out.png|64||
too small|--size 20x10 -o out.png|64||
unknown option|--farbe rot|64||
-o without a name|-o|64||
CASES
grep -q 'Haushalt 2023/24' <(cd "$scratch/example" && "$orvplot" --title 'Haushalt 2023/24' -o out.svg && cat out.svg) ||
  { case=title; fail "the title is not in the picture"; }

# ---- The SVG of the example says what it shows: the missing Sozialanteil
# in the key, the amounts with a thousands point, the months orvcheck names.
case="example svg"
cd "$scratch/example" || exit 1
rm -f orvplot.svg
"$orvplot" --svg 2>stderr || fail "orvplot --svg ended with status $?"
for text in '>Wert fehlt (siehe orvcheck)<' '>4.000<' '>3.500<' '>Jan 2023<' '>Okt 2024<'; do
  grep -q -F -e "$text" orvplot.svg || fail "the SVG lacks $text"
done

# ---- Help and version.
case=help
"$orvplot" --help >stdout 2>stderr || fail "--help ended with status $?"
grep -q '^Aufruf: orvplot' stdout && grep -q -- '--size' stdout && [ ! -s stderr ] || fail "--help: $(cat stdout stderr)"
case=version
version=$(sed -n 's/^project(orvexport VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$("$orvplot" --version)" = "orvplot $version" ] || fail "--version: $("$orvplot" --version)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all plot checks passed"
