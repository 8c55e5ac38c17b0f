#!/usr/bin/env bash
# Writes the expected output of every case in this folder: each folder holds
# a settings file A_Orvalek.orv and the environment to run it in, and gets
# expected/OrvA.dat, expected/OrvB.dat, expected/report (standard error, its
# module offset masked, as that differs from build to build) and
# expected/status.
#
# Usage: tests/golden/regenerate.sh [path to a native orvexport]
#
# The expected files are the record of the bytes this program has always
# written, checked on every target. Regenerate them only for a new case, or
# when a change to the output is intended and reviewed line by line in the
# diff. Never regenerate to make a failing comparison pass: a difference on
# one target, or after a change to the arithmetic, is a fault to find.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/release/src/orvexport}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for case in "$here"/*/; do
  case=${case%/}
  [ -f "$case/A_Orvalek.orv" ] || continue
  rm -rf "${scratch:?}"/* "$case/expected"
  cp "$case/A_Orvalek.orv" "$scratch/"
  status=0
  read -r -a environment <"$case/environment"
  (cd "$scratch" && env -i "${environment[@]}" "$program" 2>"$scratch/report") || status=$?
  mkdir -p "$case/expected"
  for file in OrvA.dat OrvB.dat; do
    if [ -f "$scratch/$file" ]; then cp "$scratch/$file" "$case/expected/"; fi
  done
  sed -E 's/ bei [0-9A-F]{8}\./ bei XXXXXXXX./' "$scratch/report" >"$case/expected/report"
  echo "$status" >"$case/expected/status"
  echo "$(basename "$case"): status $status"
done
