#!/usr/bin/env bash
# The mutation check: every fault of scripts/mutants.txt, made in a copy of
# the tree's release build, must be caught by the tests. The records are
# dealt to two copies that run side by side, each with half the cores: a
# mutant mostly waits for the slowest test that catches it, and one copy
# would wait for each of them in turn.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
tables=$(mktemp -d)
trap 'rm -rf "$tables"' EXIT
awk -v out="$tables" 'BEGIN { RS = ""; ORS = "\n\n" }
  /(^|\n)name: / { print > (out "/" (n++ % 2 ? "second" : "first")) }' scripts/mutants.txt
records=$(grep -c '^name: ' scripts/mutants.txt)
dealt=$(cat "$tables/first" "$tables/second" | grep -c '^name: ')
[ "$records" = "$dealt" ] || { echo "mutants: $dealt of $records records dealt" >&2; exit 1; }
half=$((($(nproc) + 1) / 2))
run_half() { MUTANTS_DIR=build/mutants-$1 JOBS=$half scripts/mutants "$tables/$1"; }
run_parts --of mutants 2 run_half -- first second
