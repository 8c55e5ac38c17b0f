#!/usr/bin/env bash
# plot_commands.sh WINE ORVCHECK_EXE PIPE_COMMAND_EXE ORVPLOT_GP
#
# orvplot.gp on Windows asks orvcheck.exe for the months through gnuplot's
# system() and a data file "< command", both of which hand the line to cmd.
# No gnuplot for Windows is at hand, so the script's own lines that build
# those commands (its section "How orvcheck is called") are run by the
# host's gnuplot as on Windows, for a script in the folder of the 32-bit
# installer, "Program Files (x86)": there the parentheses make cmd take off
# the first and the last quote of the line, whatever they enclose. Each
# command line goes through cmd as gnuplot's _popen would pass it
# (pipe_command.exe), under Wine. WINEPREFIX names a prefix whose server is
# running (see wine_prefix.sh).
set -uo pipefail
wine=$1
orvcheck_exe=$(realpath "$2")
pipe_command=$(realpath "$3")
plot_script=$(realpath "$4")
export WINEDEBUG=-all

command -v gnuplot >/dev/null || { echo "no gnuplot on this machine"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}
# A Windows path of a file under the scratch folder, through Wine's Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

mkdir -p "$scratch/Program Files (x86)/orvexport" "$scratch/Daten" "$scratch/elsewhere"
cp "$orvcheck_exe" "$scratch/Program Files (x86)/orvexport/orvcheck.exe"
printf '[Startdaten]\r\nBuchungsmonat=202311\r\n' >"$scratch/Daten/A_Orvalek.orv"
printf '[Monat202311]\r\nSumme=1\r\n[Monat202312]\r\nSumme=2\r\nSozialanteil=1\r\n' >>"$scratch/Daten/A_Orvalek.orv"

# The section, as it stands in the script, and what it gives.
case_name="the script's commands"
# gnuplot sets ARG0 to the file it loads, so the script's name as gnuplot
# -c gives it is set within that file, before the section.
script_path=$(windows_path "$scratch/Program Files (x86)/orvexport/orvplot.gp")
{
  echo "on_windows = 1"
  echo "ARG0 = '$script_path'"
  awk '/^# ---- How orvcheck is called/ { inside = 1; next } inside && /^# ----/ { exit } inside' "$plot_script"
} >"$scratch/commands.gp"
grep -q '^command_of(' "$scratch/commands.gp" || fail "no command_of in the section of $plot_script"
cat >"$scratch/print.gp" <<EOF
load '$scratch/commands.gp'
set print '$scratch/version.cmd'
print command_of(beside_script, "--version")
set print '$scratch/beside.cmd'
print command_of(beside_script, "--tsv")
set print '$scratch/path.cmd'
print command_of(on_path, "--tsv")
EOF
gnuplot "$scratch/print.gp" 2>"$scratch/gnuplot.err" || fail "gnuplot: $(cat "$scratch/gnuplot.err")"
[ ! -s "$scratch/gnuplot.err" ] || fail "gnuplot warned: $(cat "$scratch/gnuplot.err")"
grep -q -F 'Program Files (x86)\orvexport\orvcheck.exe" --tsv' "$scratch/beside.cmd" ||
  fail "the command does not name the orvcheck.exe beside the script: $(cat "$scratch/beside.cmd")"

# Runs the command line in FILE through cmd in FOLDER; its output in out.
run() {  # run FOLDER FILE [WINEPATH]
  status=0
  (cd "$1" && env ${3:+WINEPATH="$3"} "$wine" "$pipe_command" "$(windows_path "$2")" >"$scratch/out" \
    2>"$scratch/err" </dev/null) || status=$?
}
# The months named, from the rows of Summe.
months_named() { awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
                              $c["schluessel"] == "Summe" { printf "%s ", $c["monat"] }' "$scratch/out"; }

case_name="version beside the script"
run "$scratch/Daten" "$scratch/version.cmd"
grep -q '^orvcheck ' "$scratch/out" || fail "status $status, printed: $(cat "$scratch/out" "$scratch/err")"

case_name="months beside the script"
run "$scratch/Daten" "$scratch/beside.cmd"
[ "$(months_named)" = "202311 202312 " ] || fail "status $status, printed: $(cat "$scratch/out" "$scratch/err")"

case_name="months by name on the PATH"
run "$scratch/Daten" "$scratch/path.cmd" "$(windows_path "$scratch/Program Files (x86)/orvexport")"
[ "$(months_named)" = "202311 202312 " ] || fail "status $status, printed: $(cat "$scratch/out" "$scratch/err")"

# Not on the PATH: nothing printed, cmd's message goes to NUL, so the
# script sees no orvcheck and draws against the month counter.
case_name="by name, not on the PATH"
run "$scratch/elsewhere" "$scratch/path.cmd"
[ ! -s "$scratch/out" ] && [ ! -s "$scratch/err" ] || fail "printed: $(cat "$scratch/out" "$scratch/err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "orvplot.gp's commands reach orvcheck.exe through cmd"
