#!/usr/bin/env bash
# A new player's first level, played with the mouse through the display: the game program starts
# as "bash tools/play" starts it (no switches, fresh user folders), the player names himself, goes
# from the main menu through the opening story and the map into the first level, closes the tutor's
# tooltip, clicks the listed objects where they lie and comes to the level-complete screen.
# Screenshots are kept in OUT: first-level.png (the scene, its objects and task lines) and
# level-complete.png.
#   check-first-level-clicks.sh BRAKKEN OUT
#
# The game runs on a virtual X server of its own. Without a window manager, every SDL program that
# shows a window on a display takes that display's keyboard, and when its window closes the
# keyboard goes to no window at all: on the display the other tests share, the typed name was lost
# whenever one of them opened a window meanwhile, and a level whose window loses the keyboard
# pauses.
set -u
program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=tools/game-session.sh
source "$here/../../tools/game-session.sh"
own_folders
cleanup() {
  stop_game
  bash "$here/../sdl/virtual-display.sh" stop "$own/display"
  rm -rf "$own"
}
trap cleanup EXIT
mkdir -p "$out"
bash "$here/../sdl/virtual-display.sh" start "$own/display" >/dev/null || { echo "no virtual X server"; exit 1; }
DISPLAY=$(cat "$own/display/display")
export DISPLAY
rm -f "$out/first-level.png" "$out/level-complete.png"

fail() {
  echo "$1"
  import -window root "$out/failure.png" 2>/dev/null && echo "the display at the failure: $out/failure.png"
  [ -f "$trace" ] && { echo "the screens and takes so far:"; grep -v ' tooltip ok ' "$trace"; }
  [ -f "$own/game.log" ] && tail -20 "$own/game.log"
  exit 1
}

# A point of the 800 x 600 game on the display, wherever the game's window lies: the middle of
# the display pixels that show it.
at() {
  xdotool mousemove "$(awk -v p="$1" -v o="$left" -v s="$scale" 'BEGIN { printf "%d", o + (p + 0.5) * s }')" \
    "$(awk -v p="$2" -v o="$top" -v s="$scale" 'BEGIN { printf "%d", o + (p + 0.5) * s }')"
}
# The game's picture, scaled back to 800 x 600 where the window shows it larger.
shot() { import -window root -crop "${shown_width}x${shown_height}+$left+$top" +repage -resize '800x600!' "$out/$1"; }

# The first start loads its data behind the logos, then asks the new player's name.
launch_game
# Full screen without a window manager covers the display: the picture stands letterboxed in it.
# shellcheck disable=SC2154
scale=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 800; if (h / 600 < s) s = h / 600; print s }')
shown_width=$(awk -v s="$scale" 'BEGIN { printf "%d", 800 * s }')
shown_height=$(awk -v s="$scale" 'BEGIN { printf "%d", 600 * s }')
left=$((X + (WIDTH - shown_width) / 2)) top=$((Y + (HEIGHT - shown_height) / 2))
# The name, typed until the dialog takes it: each try gives the game's window the keyboard (no
# window manager does), empties the field and types the name again.
name_taken() {
  for _ in $(seq 3); do
    # OK stays disabled while the field is empty.
    click 400 378
    for _ in $(seq 50); do
      [ "$(shown_count MainMenuScreen)" -gt 0 ] && return 0
      kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for MainMenuScreen"
      sleep 0.2
    done
  done
  return 1
}
typed=""
for _ in $(seq 3); do
  xdotool windowfocus --sync "$window" 2>/dev/null
  click 400 288 # the name field
  xdotool key --delay 150 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 150 Ann
  sleep 0.5
  if name_taken; then
    typed=yes
    break
  fi
done
[ -n "$typed" ] || fail "the new-player dialog did not take the typed name"
click_until_shown 400 284 ComicsScreen 0 # Play
# The opening story, page by page, to the campaign's map.
for _ in $(seq 12); do
  [ "$(shown_count CampaignScreen)" -gt 0 ] && break
  click 701 558 # Next
  sleep 2
done
wait_shown CampaignScreen 0 60
click_until_shown 75 260 GameScreen 0 # the first medallion
# The tutor's first tooltip comes over the level; its OK closes it.
wait_shown EmptyScreen 0 60
click_until_shown 324 512 GameScreen 1
sleep 1
shot first-level.png

# The tutor's later lessons come up as tooltips over the level (the one on the chest 15 s in): each
# is closed with its OK, whose place the overlay writes to the trace.
tooltip_up() { grep ' top ' "$trace" | tail -1 | grep -q 'EmptyScreen$'; }
close_tooltip() {
  tooltip_up || return 0
  sleep 1 # it fades in, and writes where its OK is
  local point
  point=$(grep ' tooltip ok ' "$trace" | tail -1 | sed 's/.* tooltip ok //')
  for _ in $(seq 3); do
    # shellcheck disable=SC2086
    click $point
    for _ in $(seq 25); do
      tooltip_up || return 0
      sleep 0.2
    done
  done
  fail "the tooltip over the level did not close at ($point)"
}
# The listed objects where they lie, read from the trace: whenever what the level asks for
# changes, the game writes one line for each object the player may take now ("ask take NAME X Y",
# the key lying about and the shown tasks' objects, at a point where the object is the top-most
# one), or for the chest once the list is done ("ask open chest X Y"), then "asked N". The tasks
# drawn at the start and the places they went to differ from run to run. The first object of the
# newest list is clicked until it went; the next one is read from a list written after that take.
# A tooltip that came up around a click may have taken it, and the lessons that come with game
# time come more often on a slow machine; each is closed before the next try.
takes() { grep -c ' object \(taken\|opened\)$' "$trace"; }
# The first object of the newest list ("KIND NAME X Y"); "none" while that list is empty, nothing
# while the newest list is older than the last take (the game has not looked again yet).
next_asked() {
  awk '$2 == "ask" { set[n++] = $3 " " $4 " " $5 " " $6; next }
    $2 == "asked" { first = n > 0 ? set[0] : "none"; n = 0; fresh = 1; next }
    $2 == "object" && ($3 == "taken" || $3 == "opened") { fresh = 0 }
    END { if (fresh) print first }' "$trace"
}
take_at() {
  local before
  before=$(takes)
  for _ in $(seq 4); do
    close_tooltip
    click "$1" "$2"
    for _ in $(seq 25); do
      [ "$(takes)" -gt "$before" ] && return 0
      kill -0 "$pid" 2>/dev/null || fail "the game ended while taking the object at ($1, $2)"
      sleep 0.2
    done
  done
  fail "nothing was taken at ($1, $2)"
}
opened=""
# Eight tasks, the key and the chest, with room to spare for lists written between a take and the
# panel's refill.
for _ in $(seq 30); do
  next=""
  for _ in $(seq 150); do
    next=$(next_asked)
    [ -n "$next" ] && [ "$next" != none ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for what the level asks next"
    close_tooltip
    sleep 0.2
  done
  if [ -z "$next" ] || [ "$next" = none ]; then fail "the level asked for nothing to click within 30 s"; fi
  # shellcheck disable=SC2086
  set -- $next
  echo "clicking the $2 at ($3, $4)"
  take_at "$3" "$4"
  if [ "$1" = open ]; then
    opened=yes
    break
  fi
done
[ -n "$opened" ] || fail "the chest was never asked to be opened"
# The level ends after the chest's opening effect; a lesson that comes meanwhile pauses it.
for _ in $(seq 300); do
  [ "$(shown_count LevelCompleteScreen)" -gt 0 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for LevelCompleteScreen"
  close_tooltip
  sleep 0.2
done
[ "$(shown_count LevelCompleteScreen)" -gt 0 ] || fail "no LevelCompleteScreen within 60 s of the last take"
# The message comes in on a wave, a step each frame drawn: on a slow frame rate that takes a while.
# The shot waits until the message's part of the screen stays as it is.
steady_message() {
  import -window root -crop "$(awk -v s="$scale" -v l="$left" -v t="$top" 'BEGIN { printf "%dx%d+%d+%d", 400 * s, 220 * s, l + 200 * s, t + 190 * s }')" +repage "$own/message.png" 2>/dev/null
  identify -format %# "$own/message.png" 2>/dev/null
}
last=""
for _ in $(seq 40); do
  sleep 1
  now=$(steady_message)
  [ -n "$now" ] && [ "$now" = "$last" ] && break
  last=$now
done
shot level-complete.png

kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status (expected 0)"
for picture in first-level.png level-complete.png; do
  colours=$(identify -format %k "$out/$picture" 2>/dev/null || echo 0)
  [ "$colours" -gt 50 ] || fail "$out/$picture is not a picture of the game ($colours colours)"
done
echo "screens shown (milliseconds from the start):"
sed -n 's/^\([0-9]*\) shown tovak::brakken::gui::/  \1 /p' "$trace"
echo "the first level was played to its level-complete screen; screenshots in $out"
