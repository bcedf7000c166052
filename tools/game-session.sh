# What the scripts that play the game with the mouse through an X display share, sourced by
# tools/play-common.sh and tests/game/check-first-level-clicks.sh: the game's own user folders and
# trace, its start and its end, the screens it has shown and clicks held as a hand holds them.
# The sourcing script sets `program` (the game) and defines `fail MESSAGE` (says what went wrong
# and exits) and `at X Y` (moves the pointer to the point X, Y of the 800 x 600 game).
# shellcheck shell=bash

# Folders of the game's own in a new temporary folder ($own), as a new player's: another copy of
# the game on the machine neither ends it nor is ended by it. $trace is the trace it writes there.
own_folders() {
  own=$(mktemp -d)
  pid=""
  mkdir -m 700 "$own/runtime" "$own/data" "$own/config" "$own/trace"
  export XDG_RUNTIME_DIR="$own/runtime" XDG_DATA_HOME="$own/data" XDG_CONFIG_HOME="$own/config"
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  trace="$own/trace/trace.txt"
}

# Ends the game started by launch_game, when it still runs: a game held by a message box does not
# end on SIGTERM, and is killed after five seconds.
stop_game() {
  if [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null; then
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
}

# How many trace lines begin with the text (after the time).
lines_of() {
  local count
  count=$(grep -c "^[0-9]* $1" "$trace" 2>/dev/null)
  echo "${count:-0}"
}
# How often a screen of the class has been shown after its push effect.
shown_count() { lines_of "shown tovak::brakken::gui::$1\$"; }
# Waits (at most SECONDS) until more than BEFORE trace lines begin with the text.
wait_lines() {
  local text=$1 before=$2 seconds=$3
  for _ in $(seq $((seconds * 5))); do
    [ "$(lines_of "$text")" -gt "$before" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for \"$text\""
    sleep 0.2
  done
  return 1
}
# Waits (at most SECONDS) until the screen of the class has been shown more than BEFORE times.
wait_shown() {
  wait_lines "shown tovak::brakken::gui::$1\$" "$2" "$3" || fail "no $1 within $3 s"
}

# A click at a point of the 800 x 600 game, held a moment as a hand clicks, so that a slow frame of
# the sanitized program still sees the press and the release.
click() {
  at "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
# Clicks the point until the screen of the class has been shown more than BEFORE times.
click_until_shown() {
  local x=$1 y=$2 screen=$3 before=$4
  for _ in $(seq 6); do
    click "$x" "$y"
    wait_lines "shown tovak::brakken::gui::$screen\$" "$before" 20 && return 0
  done
  fail "no $screen after clicking ($x, $y)"
}

# Starts the game as "bash tools/play" starts it, its trace in the own folders, and waits for the
# new player's dialog (the first start loads the data behind the logos); finds the game's window:
# $window, and $X, $Y, $WIDTH and $HEIGHT of it on the display.
launch_game() {
  # shellcheck disable=SC2154 # the sourcing script sets it
  BRAKKEN_TRACE="$own/trace" BRAKKEN_TRACE_FRAMES=0 "$program" >"$own/game.log" 2>&1 &
  pid=$!
  wait_shown NewPlayerScreen 0 400
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  [ -n "$window" ] || fail "no window of the game"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
