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

# run_parts [--of WHAT] AT_ONCE COMMAND... -- PART...
# Runs `COMMAND... PART` for each PART, AT_ONCE of them side by side, in
# the order given; each part's output goes to a log of its own, shown whole
# once the part ends. A line says when each part starts and ends, and every
# 30 s which parts are still running. Every part runs, whatever became of
# the ones before, so that one run shows all that fails; the summary at the
# end ("== summary", or "== summary of WHAT" for the steps of one part)
# gives each part's result and time, then the total. Returns 1 when any
# part failed. A part's status is taken as a condition, so set -e is off
# within it: a function given as COMMAND ends each of its steps with
# `|| return 1`; a script run by COMMAND has its own set -e.
run_parts() {
  # The names start with rp_: a function given as COMMAND sees them (bash
  # scopes locals by call), and must not find its own variables taken.
  local rp_title="== summary" rp_at_once rp_command=() rp_parts=() rp_logs rp_part rp_pid rp_seconds rp_status
  local rp_result rp_running rp_width=11
  if [ "${1:-}" = --of ]; then
    rp_title+=" of $2"
    shift 2
  fi
  rp_at_once=$1
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do rp_command+=("$1"); shift; done
  [ $# -gt 0 ] || { echo "run_parts: no -- before the parts" >&2; return 1; }
  shift
  rp_parts=("$@")
  for rp_part in "${rp_parts[@]}"; do [ ${#rp_part} -le "$rp_width" ] || rp_width=${#rp_part}; done
  rp_logs=$(mktemp -d) || return 1
  local -A rp_pid_of=() rp_started=() rp_line_of=()
  local rp_start=$SECONDS rp_next_note=$((SECONDS + 30)) rp_failed=0 rp_queue=("${rp_parts[@]}")
  while [ ${#rp_queue[@]} -gt 0 ] || [ ${#rp_pid_of[@]} -gt 0 ]; do
    while [ ${#rp_queue[@]} -gt 0 ] && [ ${#rp_pid_of[@]} -lt "$rp_at_once" ]; do
      rp_part=${rp_queue[0]}
      rp_queue=("${rp_queue[@]:1}")
      echo "== $rp_part started"
      rp_started[$rp_part]=$SECONDS
      # The part in a subshell of its own, so that even a fatal error of
      # the shell (an unset variable) ends only the part; the job's status
      # is the part's, the file says that it has ended.
      {
        ("${rp_command[@]}" "$rp_part") >"$rp_logs/$rp_part.log" 2>&1 </dev/null && rp_status=0 || rp_status=$?
        : >"$rp_logs/$rp_part.ended"
        exit "$rp_status"
      } &
      rp_pid_of[$rp_part]=$!
    done
    sleep 1
    for rp_part in "${!rp_pid_of[@]}"; do
      rp_pid=${rp_pid_of[$rp_part]}
      # A job that ended without the file (killed) is seen by its process.
      [ -f "$rp_logs/$rp_part.ended" ] || ! kill -0 "$rp_pid" 2>/dev/null || continue
      unset "rp_pid_of[$rp_part]"
      wait "$rp_pid" && rp_status=0 || rp_status=$?
      rp_seconds=$((SECONDS - rp_started[$rp_part]))
      rp_result=passed
      [ "$rp_status" = 0 ] || { rp_result=FAILED; rp_failed=1; }
      echo "== $rp_part: output"
      cat "$rp_logs/$rp_part.log"
      if [ "$rp_status" = 0 ]; then
        echo "== $rp_part $rp_result after $rp_seconds s"
      else
        echo "== $rp_part $rp_result after $rp_seconds s (status $rp_status)"
      fi
      rp_line_of[$rp_part]=$(printf '%-*s %-6s %5d s' "$rp_width" "$rp_part" "$rp_result" "$rp_seconds")
    done
    if [ ${#rp_pid_of[@]} -gt 0 ] && [ "$SECONDS" -ge "$rp_next_note" ]; then
      rp_running=
      for rp_part in "${!rp_pid_of[@]}"; do rp_running+=" $rp_part ($((SECONDS - rp_started[$rp_part])) s)"; done
      echo "== still running:$rp_running"
      rp_next_note=$((SECONDS + 30))
    fi
  done
  rm -rf "$rp_logs"
  echo "$rp_title"
  for rp_part in "${rp_parts[@]}"; do echo "${rp_line_of[$rp_part]}"; done
  printf '%-*s %-6s %5d s\n' "$rp_width" all "$([ "$rp_failed" = 0 ] && echo passed || echo FAILED)" \
    "$((SECONDS - rp_start))"
  return "$rp_failed"
}
