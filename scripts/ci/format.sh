#!/usr/bin/env bash
# The house style: every C++ source as clang-format writes it, at the width
# .clang-format sets.
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files as clang-format writes them"
