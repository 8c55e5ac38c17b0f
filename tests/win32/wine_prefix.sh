#!/usr/bin/env bash
# wine_prefix.sh start|stop PREFIX
#
# start: makes PREFIX a fresh Wine prefix and leaves its server running.
# The server and the services that the first program of a prefix starts
# inherit that program's standard output and error; started here with both
# on /dev/null, they hold no pipe of a later test open, so a test that reads
# a program's output through a pipe does not wait seconds for them to end.
# stop: ends the server and everything still running in the prefix.
set -euo pipefail
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
case "$action" in
  start)
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot -i >/dev/null 2>&1 </dev/null
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    ;;
esac
