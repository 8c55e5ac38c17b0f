# shellcheck shell=bash
# Shared by the set-up scripts: run as root directly, otherwise through sudo.
as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian architectures for multiarch packages; added before the one update.
# Adding one changes the machine beyond this tree (apt fetches its package
# lists from then on), so it is said, with the reason, and never done twice.
# ADD_ARCHITECTURE_REASON names what needs it.
add_architecture() {
  grep -qx "$1" <<<"$(dpkg --print-architecture; dpkg --print-foreign-architectures)" && return
  echo "adding the dpkg architecture $1 (dpkg --add-architecture $1) for ${ADD_ARCHITECTURE_REASON:-its libraries}; dpkg --remove-architecture $1 undoes it"
  as_root dpkg --add-architecture "$1"
}

install_packages() {
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

# The example and the tests read German decimal commas and check two
# character sets of the failure report.
make_locales() {
  local spec input charset name
  for spec in "de_DE UTF-8 de_DE.UTF-8" "de_DE ISO-8859-1 de_DE.ISO-8859-1"; do
    read -r input charset name <<<"$spec"
    if ! grep -qix "$(echo "$name" | tr -d '-' | tr '[:upper:]' '[:lower:]')" <<<"$(locale -a 2>/dev/null)"; then
      as_root localedef -i "$input" -f "$charset" "$name"
    fi
  done
}

# run_parts AT_ONCE COMMAND... -- PART...
# Runs `COMMAND... PART` for each PART, AT_ONCE of them side by side, in
# the order given; each part's output goes to a log of its own, shown whole
# once the part ends. A line says when each part starts and ends, and every
# 30 s which parts are still running. Every part runs, whatever became of
# the ones before, so that one run shows all that fails; the summary at the
# end gives each part's result and time, then the total. Returns 1 when any
# part failed. A part's status is taken as a condition, so set -e is off
# within it: a function given as COMMAND ends each of its steps with
# `|| return 1`; a script run by COMMAND has its own set -e.
run_parts() {
  local at_once=$1 command=() parts=() logs part pid seconds status running
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do command+=("$1"); shift; done
  [ $# -gt 0 ] || { echo "run_parts: no -- before the parts" >&2; return 1; }
  shift
  parts=("$@")
  logs=$(mktemp -d) || return 1
  local -A pid_of=() started=() line_of=()
  local start=$SECONDS next_note=$((SECONDS + 30)) failed=0 queue=("${parts[@]}")
  while [ ${#queue[@]} -gt 0 ] || [ ${#pid_of[@]} -gt 0 ]; do
    while [ ${#queue[@]} -gt 0 ] && [ ${#pid_of[@]} -lt "$at_once" ]; do
      part=${queue[0]}
      queue=("${queue[@]:1}")
      echo "== $part started"
      started[$part]=$SECONDS
      {
        "${command[@]}" "$part" >"$logs/$part.log" 2>&1 </dev/null && status=0 || status=$?
        echo "$status" >"$logs/$part.status"
      } &
      pid_of[$part]=$!
    done
    sleep 1
    for part in "${!pid_of[@]}"; do
      [ -f "$logs/$part.status" ] || continue
      pid=${pid_of[$part]}
      unset "pid_of[$part]"
      wait "$pid" || { echo "run_parts: the runner of $part ended with status $?" >&2; failed=1; }
      status=$(cat "$logs/$part.status")
      seconds=$((SECONDS - started[$part]))
      local result=passed
      [ "$status" = 0 ] || { result=FAILED; failed=1; }
      echo "== $part: output"
      cat "$logs/$part.log"
      if [ "$status" = 0 ]; then
        echo "== $part $result after $seconds s"
      else
        echo "== $part $result after $seconds s (status $status)"
      fi
      line_of[$part]=$(printf '%-11s %-6s %5d s' "$part" "$result" "$seconds")
    done
    if [ ${#pid_of[@]} -gt 0 ] && [ "$SECONDS" -ge "$next_note" ]; then
      running=
      for part in "${!pid_of[@]}"; do running+=" $part ($((SECONDS - started[$part])) s)"; done
      echo "== still running:$running"
      next_note=$((SECONDS + 30))
    fi
  done
  rm -rf "$logs"
  echo "== summary"
  for part in "${parts[@]}"; do echo "${line_of[$part]}"; done
  printf '%-11s %-6s %5d s\n' all "$([ "$failed" = 0 ] && echo passed || echo FAILED)" "$((SECONDS - start))"
  return "$failed"
}
