#!/usr/bin/env bash
# guide_examples.sh ORVEXPORT ORVCHECK GUIDE EXAMPLES
#
# The examples of the user guide (docs/Anleitung.md) are what the programs
# read and print. Every fenced block is taken from the guide itself:
#   ini               a settings file: orvcheck finds nothing in it
#   text reihen       OrvA.dat and OrvB.dat side by side, as orvexport writes
#                     them from the guide's first settings file (wherever
#                     the block stands)
#   text orvcheck-beispiel
#                     what orvcheck says of the example EXAMPLES/A_Orvalek.orv
#   text bericht      orvexport's report when OrvA.dat is a folder (the place
#                     in the program and the module's .exe aside)
#   sh, bat           commands (the Windows ones run in the installer test)
# A block of any other kind, or one without a kind, fails: each sample the
# guide shows is checked here.
set -uo pipefail
orvexport=$(realpath "$1") orvcheck=$(realpath "$2") guide=$(realpath "$3") examples=$(realpath "$4")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=de_DE.UTF-8

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Writes each fenced block to $scratch/blocks/N with its kind in N.kind,
# without the indent of its fence (blocks inside list items are indented).
mkdir "$scratch/blocks"
awk -v dir="$scratch/blocks" '
  function lead(text) { match(text, /^ */); return RLENGTH }
  !inside && $0 ~ /^ *```/ {
    indent = lead($0); kind = substr($0, indent + 4); n++
    printf "%s\n", kind > (dir "/" n ".kind"); close(dir "/" n ".kind")
    printf "" > (dir "/" n); inside = 1; next
  }
  inside && $0 ~ /^ *```[ ]*$/ && lead($0) <= indent { close(dir "/" n); inside = 0; next }
  inside {
    cut = lead($0); if (cut > indent) cut = indent
    print substr($0, cut + 1) > (dir "/" n)
  }
  END { if (inside) exit 1 }
' "$guide" || fail "a fenced block of the guide is not closed"
blocks=$(find "$scratch/blocks" -name '*.kind' | wc -l)
[ "$blocks" -gt 0 ] || fail "no fenced block found in $guide"

declare -A seen=()
first_ini=
for n in $(seq "$blocks" -1 1); do
  [ "$(cat "$scratch/blocks/$n.kind")" != ini ] || first_ini=$scratch/blocks/$n
done
for n in $(seq 1 "$blocks"); do
  block=$scratch/blocks/$n
  kind=$(cat "$block.kind")
  seen[$kind]=$((${seen[$kind]:-0} + 1))
  run=$scratch/run$n
  mkdir "$run"
  case "$kind" in
    ini)
      cp "$block" "$run/A_Orvalek.orv"
      status=0
      (cd "$run" && "$orvcheck" >"$run/out" 2>&1) || status=$?
      findings=$(grep -c '^A_Orvalek\.orv:[0-9]*:' "$run/out")
      if [ "$status" != 0 ] || [ "$findings" != 0 ]; then
        fail "block $n (ini): orvcheck ended with status $status and $findings findings: $(cat "$run/out")"
      fi
      ;;
    "text reihen")
      [ -n "$first_ini" ] || { fail "block $n (text reihen): the guide has no settings file"; continue; }
      cp "$first_ini" "$run/A_Orvalek.orv"
      (cd "$run" && "$orvexport") || fail "block $n (text reihen): orvexport ended with status $?"
      # The header names the two files; each line below holds the line of
      # OrvA.dat, padded to the column of OrvB.dat, and the line of OrvB.dat.
      column=$(head -n 1 "$block" | awk '{ print index($0, "OrvB.dat") }')
      if [ "$(head -n 1 "$block" | tr -s ' ')" != "OrvA.dat OrvB.dat" ] || [ "$column" -le 1 ]; then
        fail "block $n (text reihen): header $(head -n 1 "$block")"
        continue
      fi
      tail -n +2 "$block" | cut -c "1-$((column - 1))" | sed 's/ *$//' >"$run/shown.a"
      tail -n +2 "$block" | cut -c "$column-" >"$run/shown.b"
      for series in a b; do
        name=OrvA.dat
        [ $series = a ] || name=OrvB.dat
        tr -d '\r' <"$run/$name" >"$run/written.$series"
        cmp -s "$run/shown.$series" "$run/written.$series" ||
          fail "block $n (text reihen): $name holds $(cat "$run/written.$series"), the guide shows $(cat "$run/shown.$series")"
      done
      ;;
    "text orvcheck-beispiel")
      cp "$examples/A_Orvalek.orv" "$run/"
      (cd "$run" && "$orvcheck" >"$run/out" 2>&1)
      cmp -s "$block" "$run/out" ||
        fail "block $n (text orvcheck-beispiel): orvcheck says"$'\n'"$(cat "$run/out")"$'\n'"the guide shows"$'\n'"$(cat "$block")"
      ;;
    "text bericht")
      cp "$examples/A_Orvalek.orv" "$run/"
      mkdir "$run/OrvA.dat"
      status=0
      (cd "$run" && "$orvexport" 2>"$run/err") || status=$?
      [ "$status" = 1 ] || fail "block $n (text bericht): orvexport ended with status $status"
      place='s/ bei [0-9A-F]\{8\}\./ bei STELLE./'
      tr -d '\r' <"$run/err" | sed "$place" >"$run/report"
      sed -e "$place" -e 's/ in Modul orvexport\.exe / in Modul orvexport /' "$block" >"$run/shown"
      cmp -s "$run/shown" "$run/report" ||
        fail "block $n (text bericht): orvexport reports"$'\n'"$(cat "$run/report")"$'\n'"the guide shows"$'\n'"$(cat "$run/shown")"
      ;;
    sh | bat) ;;
    *) fail "block $n is of a kind no test checks: '$kind'" ;;
  esac
done

for kind in ini "text reihen" "text orvcheck-beispiel" "text bericht"; do
  [ "${seen[$kind]:-0}" -ge 1 ] || fail "the guide has no block '$kind'"
done
if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "guide examples: $blocks blocks checked (${seen[ini]} settings files)"
