#!/usr/bin/env bash
# The manual pages: both formatters must read them without a warning. The
# tests of orvcheck itself run with the native build.
set -euo pipefail
cd "$(dirname "$0")/../.."
for page in man/*.1; do
  warnings=$( { groff -man -ww -z "$page"; mandoc -T lint -W all "$page"; } 2>&1 ) || true
  if [ -n "$warnings" ]; then
    echo "$warnings"
    exit 1
  fi
  echo "$page: clean"
done
