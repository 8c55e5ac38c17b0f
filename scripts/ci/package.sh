#!/usr/bin/env bash
# The Debian package: builds it, checks it with lintian, installs it, runs the
# example and the plot from PATH, reads the manual page, removes it again; the
# manual pages render without warnings and the plot test passes.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh
source_dir=$(pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
step() { echo "-- $*"; }
die() { echo "package: $*" >&2; exit 1; }

step "build the package"
deb=$(scripts/package 2>/dev/null | tail -n 1)
[ -f "$deb" ] || die "no package built"
lintian --fail-on error,warning "$deb" 2>/dev/null || die "lintian reported errors or warnings"

step "manual pages render without warnings"
for page in build/package/man/*.1; do
  groff -man -ww -z "$page" 2>"$scratch/groff" || die "groff failed on $page"
  [ ! -s "$scratch/groff" ] || die "groff on $page: $(cat "$scratch/groff")"
  lint=$(mandoc -T lint "$page" 2>&1) || die "mandoc on $page: $lint"
  [ -z "$lint" ] || die "mandoc on $page: $lint"
done

step "install with dpkg"
# Minimal images may exclude manual pages and documentation from every
# install; ours are kept.
as_root dpkg --path-include='/usr/share/man/man1/orv*' --path-include='/usr/share/doc/orvexport/*' -i "$deb" >/dev/null
[ "$(command -v orvexport)" = /usr/bin/orvexport ] || die "orvexport is not on PATH from /usr/bin"
for program in orvplot orvcheck; do
  [ "$(command -v $program)" = /usr/bin/$program ] || die "$program is not on PATH from /usr/bin"
done
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')

step "run the example from PATH"
mkdir "$scratch/example" && cd "$scratch/example"
cp /usr/share/doc/orvexport/examples/A_Orvalek.orv .
LC_ALL=de_DE.UTF-8 orvexport >stdout 2>stderr || die "orvexport ended with status $?"
[ ! -s stdout ] && [ ! -s stderr ] || die "orvexport was not silent"
[ "$(wc -l <OrvA.dat) $(wc -l <OrvB.dat)" = "24 24" ] || die "expected 24 lines in each series file"
printf '0    3.13047000000000E+0003\r\n' | cmp -s - <(head -n 1 OrvA.dat) || die "first line of OrvA.dat: $(head -n 1 OrvA.dat)"
printf '7   -2.14748364800000E+0009\r\n' | cmp -s - <(sed -n 8p OrvB.dat) || die "line 7 of OrvB.dat: $(sed -n 8p OrvB.dat)"
orvplot && [ -s orvplot.png ] || die "orvplot from PATH drew no picture"
# The example has one missing Sozialanteil, so orvcheck ends with status 2.
status=0
LC_ALL=de_DE.UTF-8 orvcheck >check.txt || status=$?
[ "$status" = 2 ] && grep -q '^A_Orvalek.orv:33: Fehler: .* Sozialanteil' check.txt ||
  die "orvcheck from PATH: status $status"
cd "$source_dir"

step "man orvexport"
for name in orvexport orvcheck orvplot; do
  MANWIDTH=80 man --warnings "$name" 2>"$scratch/man.err" | col -b >"$scratch/man.txt" ||
    die "man $name failed: $(cat "$scratch/man.err")"
  [ ! -s "$scratch/man.err" ] || die "man $name: $(cat "$scratch/man.err")"
  grep -q "^NAME" "$scratch/man.txt" || die "man $name shows no page"
  # Every installed path that the page names is there.
  for path in $(grep -o '[^ ]*share/[^ ]*[^ .,;]' "$scratch/man.txt" | sort -u); do
    [ -e "$path" ] || die "man $name names $path, which is not installed"
  done
done

step "plot test against the installed program"
bash tests/plot/orvplot_test.sh /usr/bin/orvexport "$source_dir"

step "remove with dpkg"
as_root dpkg -r orvexport >/dev/null
status=$(dpkg -s orvexport 2>/dev/null || true)
grep -q '^Status: install ok installed' <<<"$status" && die "still installed"
for file in "${files[@]}"; do
  [ ! -e "$file" ] || die "$file is left after removal"
done
for dir in /usr/share/doc/orvexport /usr/share/orvexport; do
  [ ! -e "$dir" ] || die "$dir is left after removal"
done
echo "package: all checks passed (${#files[@]} files installed and removed)"
