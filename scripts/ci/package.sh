#!/usr/bin/env bash
# The Debian package: builds it twice and compares the two (the package is
# reproducible), checks it with lintian, and installs it into a scratch root
# with dpkg --root, never into the machine's own system: runs the example,
# orvcheck and the plot from there, reads the English and German manual
# pages, and removes it again. A package the machine has installed itself,
# orvexport among them, stays as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/common.sh
source_dir=$(pwd)
scratch=$(mktemp -d)
# The scratch root holds files dpkg made as root.
trap 'as_root rm -rf "$scratch"' EXIT
step() { echo "-- $*"; }
die() { echo "package: $*" >&2; exit 1; }
host_state() { dpkg-query -W -f '${db:Status-Abbrev} ${Version}\n' orvexport 2>/dev/null || echo "not installed"; }
host_before=$(host_state)

step "build the package twice: the two are the same byte for byte"
deb=$(scripts/package 2>/dev/null | tail -n 1)
[ -f "$deb" ] || die "no package built"
cp "$deb" "$scratch/first.deb"
rm -rf build/package
deb=$(scripts/package 2>/dev/null | tail -n 1)
[ -f "$deb" ] || die "no package built the second time"
first=$(sha256sum <"$scratch/first.deb" | cut -d ' ' -f 1)
second=$(sha256sum <"$deb" | cut -d ' ' -f 1)
echo "SHA-256 $first and $second"
if [ "$first" != "$second" ]; then
  # diffoscope ends with status 1 when it finds the differences it shows.
  diffoscope "$scratch/first.deb" "$deb" >"$scratch/diffoscope.txt" 2>&1 || head -n 40 "$scratch/diffoscope.txt"
  die "two builds gave different packages"
fi
lintian --fail-on error,warning "$deb" || die "lintian reported errors or warnings"

step "manual pages render without warnings, the German ones beside the English"
for page in build/package/man/*.1 build/package/man/de/*.1; do
  groff -man -ww -z "$page" 2>"$scratch/groff" || die "groff failed on $page"
  [ ! -s "$scratch/groff" ] || die "groff on $page: $(cat "$scratch/groff")"
  lint=$(mandoc -T lint "$page" 2>&1) || die "mandoc on $page: $lint"
  [ -z "$lint" ] || die "mandoc on $page: $lint"
done
# In step: each English page has a German one of the same title line, and
# every option of the English page is in the German one.
options() { grep -o '\\-\\-[a-z][a-z-]*\|^\.B[IR]* \\-[a-zA-Z]\b' "$1" | sed 's/^\.B[IR]* //' | sort -u; }
for page in man/*.1; do
  german=man/de/$(basename "$page")
  [ -f "$german" ] || die "$page has no German page $german"
  [ "$(grep '^\.TH' "$page" | cut -d ' ' -f 1-5)" = "$(grep '^\.TH' "$german" | cut -d ' ' -f 1-5)" ] ||
    die "$german: title line differs from $page"
  missing=$(comm -23 <(options "$page") <(options "$german"))
  [ -z "$missing" ] || die "$german lacks options of $page: $missing"
done

step "install into a scratch root (dpkg --root), not into this machine"
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
# The scratch root has no libc of its own to satisfy the dependencies: the
# programs run on the machine's. Minimal images may exclude manual pages and
# documentation from every install; ours are kept.
as_root dpkg --root="$root" --log=/dev/null --force-depends \
  --path-include='/usr/share/man/*/orv*' --path-include='/usr/share/doc/orvexport/*' \
  -i "$deb" >/dev/null 2>"$scratch/dpkg.err" || die "dpkg --root -i: $(cat "$scratch/dpkg.err")"
export PATH=$root/usr/bin:$PATH
for program in orvexport orvplot orvcheck; do
  [ "$(command -v $program)" = "$root/usr/bin/$program" ] || die "$program is not in the scratch root's /usr/bin"
done
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for file in "${files[@]}"; do
  [ -e "$root$file" ] || die "$file is not installed"
done
doc=$root/usr/share/doc/orvexport
for file in Anleitung.md Anleitung.html README.md copyright changelog.gz changelog.Debian.gz; do
  [ -s "$doc/$file" ] || die "$doc/$file is missing"
done
cmp -s <(zcat "$doc/changelog.gz") NEWS.md || die "changelog.gz is not NEWS.md"
cmp -s "$doc/Anleitung.md" docs/Anleitung.md || die "Anleitung.md is not the guide"
grep -q '<h1>orvexport – Anleitung</h1>' "$doc/Anleitung.html" && grep -q '<table>' "$doc/Anleitung.html" ||
  die "Anleitung.html is not the guide's page"
grep -q '^License: Expat' "$doc/copyright" || die "the copyright file grants no MIT licence"
description=$(dpkg-deb -f "$deb" Description)
for program in orvexport orvcheck orvplot; do
  grep -qw "$program" <<<"$description" || die "the package description does not name $program"
done

step "run the example from PATH"
mkdir "$scratch/example" && cd "$scratch/example"
cp "$doc/examples/A_Orvalek.orv" .
LC_ALL=de_DE.UTF-8 orvexport >stdout 2>stderr || die "orvexport ended with status $?"
[ ! -s stdout ] && [ ! -s stderr ] || die "orvexport was not silent"
[ "$(wc -l <OrvA.dat) $(wc -l <OrvB.dat)" = "24 24" ] || die "expected 24 lines in each series file"
printf '0    3.13047000000000E+0003\r\n' | cmp -s - <(head -n 1 OrvA.dat) || die "first line of OrvA.dat: $(head -n 1 OrvA.dat)"
printf '7   -2.14748364800000E+0009\r\n' | cmp -s - <(sed -n 8p OrvB.dat) || die "line 7 of OrvB.dat: $(sed -n 8p OrvB.dat)"
orvplot && [ -s orvplot.png ] || die "orvplot from PATH drew no picture"
# The example has one missing Sozialanteil, so orvcheck ends with status 2.
status=0
LC_ALL=de_DE.UTF-8 orvcheck >check.txt 2>&1 || status=$?
[ "$status" = 2 ] && grep -q '^A_Orvalek.orv:33: Fehler W002: .* Sozialanteil' check.txt ||
  die "orvcheck from PATH: status $status"
cd "$source_dir"

step "man orvexport, in English and German"
for language in en de; do
  for name in orvexport orvcheck orvplot; do
    MANPATH=$root/usr/share/man MANWIDTH=80 man -L "$language" --warnings "$name" 2>"$scratch/man.err" |
      col -b >"$scratch/man.txt" || die "man -L $language $name failed: $(cat "$scratch/man.err")"
    [ ! -s "$scratch/man.err" ] || die "man -L $language $name: $(cat "$scratch/man.err")"
    heading=NAME
    [ "$language" = en ] || heading=BEZEICHNUNG
    grep -q "^$heading" "$scratch/man.txt" || die "man -L $language $name shows no $heading"
    # German words are long: the German pages hyphenate nothing, so that no
    # program or option name is split across lines (orv-export).
    if [ "$language" = de ] && grep -n -- '‐$' "$scratch/man.txt" >&2; then
      die "man -L de $name hyphenates the words above"
    fi
    # Every installed path that the page names is there.
    while read -r path; do
      [ -e "$root$path" ] || die "man -L $language $name names $path, which is not installed"
    done < <(grep -o '[^ ]*share/[^ ]*[^ .,;]' "$scratch/man.txt" | sort -u)
  done
done
grep -q 'orvcheck(1)' <(MANPATH=$root/usr/share/man MANWIDTH=80 man -L en orvexport 2>/dev/null | col -b | sed -n '/^SEE ALSO/,$p') ||
  die "orvexport(1) does not refer to orvcheck(1)"

step "plot test against the installed programs"
bash tests/plot/orvplot_test.sh "$root/usr/bin/orvexport" "$source_dir" "$root/usr/bin/orvplot"

step "remove from the scratch root"
as_root dpkg --root="$root" --log=/dev/null -r orvexport >/dev/null
for file in "${files[@]}"; do
  [ ! -e "$root$file" ] || die "$file is left after removal"
done
for dir in /usr/share/doc/orvexport /usr/share/orvexport; do
  [ ! -e "$root$dir" ] || die "$dir is left after removal"
done
[ "$(host_state)" = "$host_before" ] || die "the machine's orvexport package changed: $host_before, now $(host_state)"
echo "package: all checks passed (${#files[@]} files installed and removed in a scratch root;" \
  "this machine's orvexport: $host_before, as before)"
