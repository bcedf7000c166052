#!/usr/bin/env bash
# Checks how the game program ends.
#   check-brakken-exit.sh terminate BRAKKEN   started with a display, it runs until SIGTERM and
#                                             then exits with status 0 (Linux: reads /proc)
#   check-brakken-exit.sh no-shared-memory BRAKKEN
#                                             the same on an X server of its own without shared
#                                             memory (as over a remote connection): the window's
#                                             picture then goes to the server as a plain image
#   check-brakken-exit.sh no-display BRAKKEN  without a display it exits non-zero and says why
#   check-brakken-exit.sh beside-another BRAKKEN
#                                             as terminate, while another copy runs with the
#                                             caller's own folders, as a developer's game would
set -u
mode=$1
program=$2

# The copy under test keeps its instance lock, its hand-over and its files in folders of its
# own: a copy of the game the same user runs meanwhile neither ends it nor is ended by it.
own=$(mktemp -d)
other=""
cleanup() {
  [ -n "$other" ] && kill -TERM "$other" 2>/dev/null && wait "$other" 2>/dev/null
  rm -rf "$own"
}
trap cleanup EXIT
caller_runtime=${XDG_RUNTIME_DIR-}
mkdir -m 700 "$own/runtime" "$own/data" "$own/config"
export XDG_RUNTIME_DIR="$own/runtime" XDG_DATA_HOME="$own/data" XDG_CONFIG_HOME="$own/config"

run_until_sigterm() {
  "$program" &
  pid=$!
  # Wait until it talks to the display (SDL has taken over SIGTERM by then), then give it
  # about a second of running.
  for _ in $(seq 600); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -q 'socket:' && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "brakken ended on its own with status $? before SIGTERM"
    return 1
  fi
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "brakken exited with status $status after SIGTERM (expected 0)"
    return 1
  fi
  echo "brakken exited with status 0 after SIGTERM"
}

case "$mode" in
  terminate)
    run_until_sigterm
    ;;
  beside-another)
    if [ -n "$caller_runtime" ]; then
      env XDG_RUNTIME_DIR="$caller_runtime" "$program" >/dev/null 2>&1 &
    else
      env -u XDG_RUNTIME_DIR "$program" >/dev/null 2>&1 &
    fi
    other=$!
    sleep 1
    run_until_sigterm
    ;;
  no-shared-memory)
    work="$own/xvfb"
    mkdir "$work"
    trap 'kill "$server" 2>/dev/null; cleanup' EXIT
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -extension MIT-SHM \
      </dev/null >"$work/xvfb.log" 2>&1 3>"$work/display" &
    server=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
      echo "Xvfb did not start:"
      cat "$work/xvfb.log"
      exit 1
    fi
    DISPLAY=":$(tr -dc '0-9' <"$work/display")"
    export DISPLAY
    run_until_sigterm
    ;;
  no-display)
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$program" 2>&1)
    status=$?
    if [ "$status" -eq 0 ]; then
      echo "brakken exited with status 0 without a display"
      exit 1
    fi
    if ! grep -q "cannot open the display" <<<"$output"; then
      echo "brakken gave no clear message without a display; it said: $output"
      exit 1
    fi
    echo "brakken exited with status $status: $output"
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
