#!/usr/bin/env bash
# warning_fails_test.sh ORVEXPORT SOURCE_DIR ORVPLOT
# The plot test must fail when gnuplot warns while it reads back what is
# drawn: it runs here with a gnuplot that does so, and must end with
# status 1 and name the warning.
set -uo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
gnuplot=$(command -v gnuplot) || { echo "no gnuplot" >&2; exit 1; }
cat >"$scratch/gnuplot" <<SCRIPT
#!/bin/sh
"$gnuplot" "\$@"
status=\$?
case "\$2" in */drawn.gp) echo '"drawn.gp", line 1: warning: a warning for the test' >&2 ;; esac
exit \$status
SCRIPT
chmod +x "$scratch/gnuplot"
status=0
PATH=$scratch:$PATH bash "$2/tests/plot/orvplot_test.sh" "$@" >"$scratch/out" 2>&1 || status=$?
if [ "$status" != 1 ] || ! grep -q 'gnuplot warned: "drawn.gp", line 1: warning: a warning for the test' "$scratch/out"; then
  echo "the plot test ended with status $status beside a gnuplot that warns:" >&2
  tail -n 20 "$scratch/out" >&2
  exit 1
fi
echo "the plot test fails when gnuplot warns: $(grep -c 'gnuplot warned' "$scratch/out") warnings found"
