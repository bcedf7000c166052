#!/usr/bin/env bash
# Checks how the game program ends.
#   check-brakken-exit.sh terminate BRAKKEN   started with a display, it runs until SIGTERM and
#                                             then exits with status 0 (Linux: reads /proc)
#   check-brakken-exit.sh no-display BRAKKEN  without a display it exits non-zero and says why
set -u
mode=$1
program=$2

case "$mode" in
  terminate)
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
      exit 1
    fi
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
      echo "brakken exited with status $status after SIGTERM (expected 0)"
      exit 1
    fi
    echo "brakken exited with status 0 after SIGTERM"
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
