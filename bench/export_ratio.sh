#!/usr/bin/env bash
# The export of two generated settings files against the floor of their own
# reads and block writes (export_ratio.cpp), in the German locale, as the
# system schedules them and with both pinned to one core; the 24-month
# example against /bin/true, the cost of starting a process; the peak
# memory of loading the larger file and of a run on a 50 MB start month;
# then, if callgrind is there, the instructions per month of the
# 96,000-month walk, whole and by stage, of the release and the bench build.
#   bench/export_ratio.sh            builds the bench preset and orvexport of the release preset first
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j 4 >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target orvexport >/dev/null
bin=build/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make_settings.sh months "$work/months.orv"
bench/make_settings.sh sections "$work/sections.orv"
export LC_ALL=de_DE.UTF-8
# The core to pin to: the last one this process may use.
core=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
for input in months sections; do
  "$bin/bench/export_ratio" "$bin/src/orvexport" "$work/$input.orv"
  echo -n "pinned to core $core: "
  taskset -c "$core" "$bin/bench/export_ratio" "$bin/src/orvexport" "$work/$input.orv"
done
echo -n "start-up, pinned: "
taskset -c "$core" "$bin/bench/export_ratio" --against /bin/true "$bin/src/orvexport" examples/A_Orvalek.orv

memory=0
"$bin/bench/settings_memory" --export "$bin/src/orvexport" "$work/sections.orv" || memory=$?

command -v valgrind >/dev/null || { echo "no valgrind: instructions per month skipped"; exit "$memory"; }
months=96000
mkdir "$work/walk"
cp "$work/months.orv" "$work/walk/A_Orvalek.orv"
stages() {
(cd "$work/walk" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$OLDPWD/$1" 2>/dev/null)
# Inclusive counts by function, and the steps of the month key by their
# own counts, as they call each other; a stage whose function was inlined
# counts with its caller.
{
  callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2>/dev/null
  echo "== own counts"
  callgrind_annotate --inclusive=no --threshold=100 "$work/callgrind.out" 2>/dev/null
} | awk -v months="$months" -v build="$2" '
  function count(s) { gsub(",", "", s); return s + 0 }
  /^== own counts/ { own = 1 }
  own && /orv::(StepMonthKey|StepRegularMonthKey|StepRegularMonthKeyInto)\(/ { step += count($1) }
  own { next }
  /PROGRAM TOTALS/ { total = count($1) }
  /orv::ExportSeries\(\)/ { walk = count($1) }
  /orv::TCustomIniFile::RealOrDefault\(/ { parse = count($1) }
  /orv::TMemIniFile::SelectHashed\(/ { find = count($1) }
  /orv::TMemIniFile::TMemIniFile\(/ { load = count($1) }
  /orv::FormatSeriesRealAt\(double, char\*\)/ { format = count($1) }
  /orv::WalkGuard::Enter\(/ { guard = count($1) }
  /orv::WriteSeriesLine\(/ { write = count($1) }
  END {
    printf "instructions per month (callgrind, %d months, %s)\n", months, build
    printf "  whole run         %6.0f\n", total / months
    printf "  lookup            %6.0f  (section and value lookups of the run, the hints, and what is inlined into them: the walk, its guard, the short reading of the values; without find section and series lines)\n", (walk - load - parse - find - step - guard - write) / months
    printf "  parse             %6.0f  (the value texts to doubles, two values, where not inlined into the lookup)\n", parse / months
    printf "  find section      %6.0f  (SelectHashed: the near find among the entries after the last one, the hashed find and the first entry line; the section right after the one found last is found inline, under lookup)\n", find / months
    printf "  load              %6.0f  (TMemIniFile construction)\n", load / months
    printf "  format            %6.0f  (FormatSeriesRealAt, two values, where not inlined into the series lines: their short path is)\n", format / months
    printf "  series lines      %6.0f  (WriteSeriesLine, format included)\n", write / months
    printf "  month step        %6.0f  (the steps of the key and of the names ahead, where not inlined)\n", step / months
    printf "  walk guard        %6.0f  (WalkGuard::Enter, where a month does not follow the last by a regular step)\n", guard / months
  }'
}
stages build/release/src/orvexport "release build"
stages "$bin/src/orvexport" "bench build"
exit "$memory"
