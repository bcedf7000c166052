#!/usr/bin/env bash
# A player's first session, recorded headless by the game's tests on the sample data, replayed by
# the game program with a display, fresh user folders and the trace on: it must end with status
# 0, bring the same screens on top as the recording and save both players.
#   check-demo-replay.sh GAME_TESTS BRAKKEN
set -euo pipefail
tests=$1
program=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

BRAKKEN_DEMO_OUT="$scratch/demo" "$tests" --gtest_filter=DemoTest.APlayersFirstSessionReplaysToTheSameEnd \
  > "$scratch/record.log" 2>&1 || { cat "$scratch/record.log"; echo "recording failed"; exit 1; }

# The replay plays in a window, as the recording did.
users="$scratch/users"
mkdir -p "$users/Tovak/Brakken/sample/config" "$scratch/config" "$scratch/trace"
printf '<?xml version="1.0" encoding="windows-1251"?>\n<root>\n  <screen full_screen="false"/>\n</root>\n' \
  > "$users/Tovak/Brakken/sample/config/config_user.cfg.xml"
set +e
XDG_DATA_HOME="$users" XDG_CONFIG_HOME="$scratch/config" BRAKKEN_TRACE="$scratch/trace" BRAKKEN_TRACE_FRAMES=0 \
  "$program" -play "-demofile=$scratch/demo/first-session.dmo" > "$scratch/replay.log" 2>&1
status=$?
set -e
if [ "$status" -ne 0 ]; then
  cat "$scratch/replay.log"
  echo "the replay ended with status $status (expected 0)"
  exit 1
fi

tops() { sed -n 's/^[0-9]* top //p' "$1"; }
if ! diff <(tops "$scratch/demo/recorded/trace.txt") <(tops "$scratch/trace/trace.txt"); then
  echo "the replay brought other screens on top than the recording"
  exit 1
fi
profiles="$users/Tovak/Brakken/sample/saves/profiles.dat"
for name in Ann Bob; do
  grep -q "$name" "$profiles" || { echo "$name is not saved in $profiles"; exit 1; }
done
echo "replayed: $(tops "$scratch/trace/trace.txt" | wc -l) screens on top as recorded, Ann and Bob saved"
