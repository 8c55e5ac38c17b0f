#!/usr/bin/env bash
# The house style: every C++ source as clang-format writes it, at the width
# .clang-format sets, and every shell script as shellcheck reads it, with
# no finding (.shellcheckrc says what it leaves out and why).
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files as clang-format writes them"

# The scripts: those of scripts/ and .ci/ by their first line (some have no
# extension), every .sh of the tests and benchmarks.
scripts=()
while read -r file; do
  case "$file" in
    *.sh) scripts+=("$file") ;;
    *) if head -n 1 "$file" | grep -q '^#!.*\bbash\b' || grep -q '^# shellcheck shell=bash' "$file"; then
         scripts+=("$file")
       fi ;;
  esac
done < <(git ls-files -- .ci 'scripts/*' 'tests/*.sh' 'bench/*.sh')
shellcheck --external-sources "${scripts[@]}"
echo "format: ${#scripts[@]} shell scripts without a shellcheck finding"
