#!/usr/bin/env bash
# wine_prefix.sh start|stop PREFIX
#
# start: makes PREFIX a fresh Wine prefix and leaves its server running.
#
# - The first start of a prefix goes on in the background after wineboot
#   has returned (control.exe, iexplore.exe, rundll32.exe), and every Wine
#   program rewrites the prefix's regional settings from its own Unix
#   locale when they differ: a test run of another locale meanwhile could
#   read the wrong decimal symbol. So the set-up waits until the server has
#   ended, that is until the whole first start has finished.
# - The server and the services that the first program of a prefix starts
#   inherit that program's standard output and error; started here with both
#   on /dev/null, they hold no pipe of a later test open, so a test that
#   reads a program's output through a pipe does not wait seconds for them.
#
# stop: ends the server and everything still running in the prefix, and
# removes the prefix (some 700 MB).
set -euo pipefail
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all

# Ends the prefix's server, where one runs, and waits until it has ended. A
# kill fails exactly when no server runs: then there is nothing to wait for.
stop_server() {
  if wineserver -k >/dev/null 2>&1; then
    wineserver -w
  fi
}

case "$action" in
  start)
    stop_server
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot >/dev/null 2>&1 </dev/null
    ;;
  stop)
    stop_server
    rm -rf "$WINEPREFIX"
    ;;
esac
