#!/usr/bin/env bash
# Players' sessions, recorded headless by the game's tests on the sample data, replayed by the
# game program with a display, fresh user folders and the trace on: each must end with status 0
# and bring the same screens on top as its recording. The first session saves both its players;
# the first level, played with the mouse (recorded by the screens' tests), saves Ann.
#   check-demo-replay.sh GAME_TESTS BRAKKEN [GUI_TESTS]
set -euo pipefail
tests=$1
program=$2
gui_tests=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

BRAKKEN_DEMO_OUT="$scratch/demo" "$tests" \
  --gtest_filter='DemoTest.APlayersFirstSessionReplaysToTheSameEnd:DemoTest.TheMenuScreensReplayToTheSameEnd' \
  > "$scratch/record.log" 2>&1 || { cat "$scratch/record.log"; echo "recording failed"; exit 1; }
if [ -n "$gui_tests" ]; then
  BRAKKEN_DEMO_OUT="$scratch/demo" "$gui_tests" \
    --gtest_filter='DemoTest.TheFirstLevelPlayedWithTheMouseReplaysToTheSameEnd' \
    > "$scratch/record-level.log" 2>&1 || { cat "$scratch/record-level.log"; echo "recording the level failed"; exit 1; }
fi

tops() { sed -n 's/^[0-9]* top //p' "$1"; }

# replay NAME RECORDED: plays demo NAME.dmo in a window, as the recording did, into users/NAME.
replay() {
  local name=$1 recorded=$2
  local users="$scratch/users-$name" trace="$scratch/trace-$name"
  # A runtime folder of its own: another copy of the game running on the machine holds the
  # shared instance lock and would make the replay leave at once.
  mkdir -p "$users/Tovak/Brakken/sample/config" "$scratch/config-$name" "$trace" "$scratch/run-$name"
  chmod 700 "$scratch/run-$name"
  printf '<?xml version="1.0" encoding="windows-1251"?>\n<root>\n  <screen full_screen="false"/>\n</root>\n' \
    > "$users/Tovak/Brakken/sample/config/config_user.cfg.xml"
  set +e
  XDG_RUNTIME_DIR="$scratch/run-$name" XDG_DATA_HOME="$users" XDG_CONFIG_HOME="$scratch/config-$name" BRAKKEN_TRACE="$trace" BRAKKEN_TRACE_FRAMES=0 \
    "$program" -play "-demofile=$scratch/demo/$name.dmo" > "$scratch/replay-$name.log" 2>&1
  local status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    cat "$scratch/replay-$name.log"
    echo "the replay of $name ended with status $status (expected 0)"
    exit 1
  fi
  if ! diff <(tops "$scratch/demo/$recorded/trace.txt") <(tops "$trace/trace.txt"); then
    echo "the replay of $name brought other screens on top than the recording"
    exit 1
  fi
  echo "replayed $name: $(tops "$trace/trace.txt" | wc -l) screens on top as recorded"
}

replay first-session recorded
profiles="$scratch/users-first-session/Tovak/Brakken/sample/saves/profiles.dat"
for name in Ann Bob; do
  grep -q "$name" "$profiles" || { echo "$name is not saved in $profiles"; exit 1; }
done
echo "Ann and Bob saved"
replay menu-screens menu-recorded
if [ -n "$gui_tests" ]; then
  replay first-level level-recorded
  grep -q "level complete" "$scratch/trace-first-level/trace.txt" || { echo "the replayed level was not completed"; exit 1; }
  grep -q "Ann" "$scratch/users-first-level/Tovak/Brakken/sample/saves/profiles.dat" || { echo "Ann is not saved"; exit 1; }
  echo "the first level replayed to its end"
fi
