#!/usr/bin/env bash
# The manual page of orvcheck, filled in as the build fills in the others:
# both formatters must read it without a warning. The tests of orvcheck
# itself run with the native build.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
version=$(sed -n 's/^project(orvexport VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
date=$(sed -n 's/^set(ORV_RELEASE_DATE \([^)]*\))$/\1/p' cmake/Packaging.cmake)
if [ -z "$version" ] || [ -z "$date" ]; then
  echo "orvcheck: no version or release date found" >&2
  exit 1
fi
page="$scratch/orvcheck.1"
sed -e "s/@PROJECT_VERSION@/$version/g" -e "s/@ORV_RELEASE_DATE@/$date/g" man/orvcheck.1 >"$page"
if grep -n '@[A-Z_]*@' "$page"; then
  echo "orvcheck: man/orvcheck.1 holds a placeholder the build does not fill in" >&2
  exit 1
fi
# Each formatter must end with status 0 and print nothing.
formatted() {  # formatted NAME COMMAND...
  local name=$1 status=0
  shift
  "$@" >"$scratch/$name.out" 2>&1 || status=$?
  if [ "$status" != 0 ] || [ -s "$scratch/$name.out" ]; then
    echo "orvcheck: $name on man/orvcheck.1 (status $status):" >&2
    cat "$scratch/$name.out" >&2
    exit 1
  fi
}
formatted groff groff -man -ww -z "$page"
formatted mandoc mandoc -T lint -W all "$page"
echo "man/orvcheck.1: clean"
