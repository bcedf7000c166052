# Shared by tools/play-minigames and tools/play-campaign, which source it with their arguments
# (BUILD OUT): over tools/game-session.sh (the game's own user folders and trace, its start and
# end, clicks), the points of the 800 x 600 game on the display, the screenshots, the tutor's
# tooltips and the mini-game boards played with the solvers' moves (see tools/play-minigames), and
# a new player's road to the campaign's map.
# shellcheck shell=bash
set -u
build=$(cd "$1" && pwd)
out=$2
program="$build/brakken"
player="$build/minigame_play"

# shellcheck source=tools/game-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/game-session.sh"
own_folders
cleanup() {
  stop_game
  rm -rf "$own"
}
trap cleanup EXIT
mkdir -p "$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

fail() {
  echo "FAILED: $1"
  import -window root "$out/failure.png" 2>/dev/null && echo "the display at the failure: $out/failure.png"
  [ -f "$trace" ] && { echo "the trace's last lines:"; grep -v ' frame' "$trace" | tail -25; }
  [ -f "$own/game.log" ] && tail -20 "$own/game.log"
  exit 1
}
note() { echo "$(date +%T) $*"; }

# The text after the time of the last trace line that begins with the text.
last_line() { grep "^[0-9]* $1" "$trace" | tail -1 | sed "s/^[0-9]* $1//"; }

# A point of the 800 x 600 game on the display: the game fills its window (full screen covers the
# display) with its proportions kept, centred, and takes the display's pixel X for the game's
# floor(X * 800 / width). The first display pixel that falls in the game's pixel is the one moved
# to: a pixel's centre scaled and cut to a whole number falls one short now and then (1.92 for
# the second pixel at 1.28 times), and a press on a puzzle piece's edge then misses the piece.
at() {
  xdotool mousemove $((offset_x + ($1 * shown_width + 799) / 800)) $((offset_y + ($2 * shown_height + 599) / 600))
}
shot() {
  quiet_shot "$1"
  note "screenshot $out/$1"
}
quiet_shot() {
  import -window root -crop "${shown_width}x${shown_height}+$offset_x+$offset_y" +repage -resize '800x600!' "$out/$1"
}

# The class of the screen on top, without its namespace.
top_screen() { grep '^[0-9]* top ' "$trace" | tail -1 | sed 's/.*:://; s/^[0-9]* top //'; }
# Whether the top screen is neither a board nor the tutor's overlay over it (nor the board's
# completion dialog).
board_left() {
  case $(top_screen) in
  *MiniGame* | EmptyScreen | LevelCompleteScreen) return 1 ;;
  *) return 0 ;;
  esac
}

# Whether the top screen is the tutor's overlay: a tooltip waits for its OK.
tooltip_on_top() { [ "$(grep '^[0-9]* top ' "$trace" | tail -1 | grep -c EmptyScreen)" -gt 0 ]; }
tooltips_shown() { lines_of "tooltip ok "; }

# Closes the tooltip on top, if any, by its OK button. The lessons of a board are taught only once
# it is complete, so on a slow run they come back while it is played, and what is made under a
# tooltip goes to the tooltip. True when one was closed.
close_open_tooltip() {
  tooltip_on_top || return 1
  local point
  for _ in $(seq 5); do
    point=$(last_line "tooltip ok ")
    note "a tooltip came: OK at $point"
    # shellcheck disable=SC2086
    click $point
    for _ in $(seq 25); do
      tooltip_on_top || return 0
      sleep 0.2
    done
  done
  fail "the tooltip that came during the board did not close"
}

# Makes a move as minigame_play prints it: "move STEP" then actions and points; glides are made in
# small steps so that the game sees the drag.
perform() {
  # shellcheck disable=SC2086
  set -- $1
  shift 2
  local x=0 y=0
  while [ $# -ge 3 ]; do
    local action=$1 tx=$2 ty=$3
    shift 3
    case $action in
    jump) at "$tx" "$ty"; x=$tx y=$ty; sleep 0.3 ;;
    move)
      for i in 1 2 3 4 5 6 7 8; do
        at $((x + (tx - x) * i / 8)) $((y + (ty - y) * i / 8))
        sleep 0.08
      done
      x=$tx y=$ty
      sleep 0.3
      ;;
    select_press) close_open_tooltip && at "$x" "$y"; xdotool mousedown 1; sleep 0.3 ;;
    select_release) xdotool mouseup 1; sleep 0.3 ;;
    context_press) close_open_tooltip && at "$x" "$y"; xdotool mousedown 3; sleep 0.3 ;;
    context_release) xdotool mouseup 3; sleep 0.3 ;;
    esac
  done
}

# The solver's first move on the board of the state, as minigame_play prints it; COVERED holds
# the minigame_play options for the host's controls over the board.
first_move() {
  local type=$1 state=$2
  # The solver waits a second of its run before its first move; the run ends soon after it.
  "$player" --headless --solve --moves --frames 300 "${covered[@]}" --state "$state" "$type" "${type}_sample" \
    2>"$own/player.log" | grep -m 1 '^move '
}

# Closes the tutor's tooltips that opened since the overlay count BEFORE, by their OK buttons.
close_tooltips() {
  local before=$1 name=$2
  wait_lines "shown tovak::brakken::gui::EmptyScreen\$" "$before" 15 || return 0
  sleep 1
  [ -n "$name" ] && shot "$name"
  local point
  point=$(last_line "tooltip ok ")
  note "tooltip OK at $point"
  local overlays_top
  overlays_top=$(lines_of "top tovak::brakken::gui::EmptyScreen\$")
  # shellcheck disable=SC2086
  click $point
  for _ in $(seq 50); do
    [ "$(grep '^[0-9]* top ' "$trace" | tail -1 | grep -c EmptyScreen)" -eq 0 ] && return 0
    sleep 0.2
  done
  fail "the tooltip did not close (overlays on top so far: $overlays_top)"
}

# Waits (at most 20 s) until the board has written a state after the first SEEN ones, the board
# is complete (its dialog is shown after the first DIALOGS) or a tooltip covers it.
wait_board() {
  local type=$1 seen=$2 dialogs=$3
  for _ in $(seq 100); do
    [ "$(lines_of "board $type ")" -gt "$seen" ] && return 0
    [ "$(shown_count LevelCompleteScreen)" -gt "$dialogs" ] && return 0
    tooltip_on_top && return 0
    board_left && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended while the $type board was played"
    sleep 0.2
  done
  return 1
}

# Plays the board of TYPE to its completion dialog; OVERLAYS is the tutor's overlay count before
# the board came. Each move is found on the board as the game last wrote it: the boards are drawn
# at random and line matching refills at random, and a lesson's tooltip that comes back during a
# move (the lessons of a board are taught only once it is complete, so on a slow run they come
# back while it is played) takes the rest of the move. The tooltip is closed and the move found
# again: a piece or gear still held follows the pointer back to where it was taken, and the move
# starts there once more.
play_board() {
  local type=$1 overlays=$2
  local dialogs
  dialogs=$(shown_count LevelCompleteScreen)
  # The board writes its state once it has come.
  wait_lines "board $type " 0 120 || fail "no $type board within 120 s"
  note "the $type board is shown"
  close_tooltips "$overlays" "$type-tutor.png"
  sleep 1
  shot "$type-board.png"
  local covered=() box
  for box in $(last_line "board-controls $type "); do
    covered+=(--covered "$box")
  done
  note "the host's controls over the $type board: ${covered[*]:-none}"
  # Each state a move was made on, with the move (its steps without the solver's step count).
  local -A made=()
  local moves=0 retries=0 seen state move gesture tooltips
  while [ "$(shown_count LevelCompleteScreen)" -le "$dialogs" ]; do
    # A board that locks a level's chest goes back to the level once it is complete.
    if [ "$moves" -gt 0 ] && board_left; then
      note "the $type board went back to its level"
      break
    fi
    # A move the tooltip came after goes on once it is closed: its state is written soon.
    close_open_tooltip && sleep 2
    seen=$(lines_of "board $type ")
    state=$(last_line "board $type ")
    move=$(first_move "$type" "$state")
    if [ -z "$move" ]; then
      # A board that is complete or still moving offers no move: it is looked at again.
      wait_board "$type" "$seen" "$dialogs" && continue
      fail "no move for the $type board: $(cat "$own/player.log")"
    fi
    gesture=${move#move * }
    [ -z "${made["$state|$gesture"]+made}" ] ||
      fail "the same move again on the same $type board: the move made on it did not take
  move: $gesture
  state: $state"
    # The last of these is the board before its last move.
    quiet_shot "$type-last-move.png"
    tooltips=$(tooltips_shown)
    perform "$move"
    moves=$((moves + 1))
    # A move a tooltip cut is made again; one made whole is not made on this state again.
    if [ "$(tooltips_shown)" -gt "$tooltips" ]; then
      retries=$((retries + 1))
      note "a tooltip came during a move on the $type board: the move is found again"
    else
      made["$state|$gesture"]=1
    fi
    [ "$moves" -lt 80 ] || fail "the $type board is not complete after $moves moves"
    wait_board "$type" "$seen" "$dialogs"
  done
  note "$moves moves made on the $type board, $retries of them met by a tooltip; the board before the last: $out/$type-last-move.png"
  if board_left; then
    sleep 2
    shot "$type-done.png"
    return 0
  fi
  wait_shown LevelCompleteScreen "$dialogs" 30
  # Once the dialog's wave has settled: the sanitized program draws it slowly.
  sleep 8
  shot "$type-complete.png"
}

# Starts the game as "bash tools/play" starts it and waits for the new player's dialog; finds where
# the game's picture stands on the display.
start_game() {
  note "starting $program"
  launch_game
  cd "$build" || exit 1
  # The picture's rectangle as the game letterboxes it: the limiting side whole, the other rounded.
  # shellcheck disable=SC2154
  if [ $((WIDTH * 600)) -le $((HEIGHT * 800)) ]; then
    shown_width=$WIDTH shown_height=$(((600 * WIDTH + 400) / 800))
  else
    shown_height=$HEIGHT shown_width=$(((800 * HEIGHT + 300) / 600))
  fi
  offset_x=$((X + (WIDTH - shown_width) / 2))
  offset_y=$((Y + (HEIGHT - shown_height) / 2))
  note "the game's window: ${WIDTH} x ${HEIGHT} at ($X, $Y), the picture ${shown_width} x ${shown_height}"
  at 400 300
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 1
}

# The new player names himself, plays from the main menu and goes through the opening story to
# the map; with SHOTS set, each of those screens is kept (new-player.png, main-menu.png,
# story-N.png, map.png).
reach_map() {
  local shots=${1:-}
  xdotool type --delay 150 Ann
  sleep 1
  [ -n "$shots" ] && shot new-player.png
  click_until_shown 400 378 MainMenuScreen 0 # OK
  [ -n "$shots" ] && { sleep 3; shot main-menu.png; }
  click_until_shown 400 284 ComicsScreen 0 # Play
  local page=0
  for _ in $(seq 12); do
    [ "$(shown_count CampaignScreen)" -gt 0 ] && break
    page=$((page + 1))
    [ -n "$shots" ] && { sleep 1; shot "story-$page.png"; }
    click 701 558 # Next
    sleep 2
  done
  wait_shown CampaignScreen 0 60
  note "on the map"
}
