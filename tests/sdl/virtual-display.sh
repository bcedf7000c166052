#!/usr/bin/env bash
# A virtual X server for the tests that talk to a display, so that CTest alone runs them.
#   virtual-display.sh start DIR         starts Xvfb on a free display; DIR keeps its number and id
#   virtual-display.sh stop DIR          stops the server started in DIR
#   virtual-display.sh run DIR PROGRAM…  runs PROGRAM with DISPLAY set to that server, when one runs
set -u
action=$1
dir=$2
shift 2

stop() {
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null
  fi
  rm -f "$dir/pid" "$dir/display"
}

case "$action" in
  start)
    mkdir -p "$dir"
    stop
    # Xvfb chooses a free display itself and writes its number to descriptor 3. Its output goes to
    # a file: CTest waits for every process holding the test's output open.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
      </dev/null >"$dir/xvfb.log" 2>&1 3>"$dir/display.new" &
    echo $! >"$dir/pid"
    for _ in $(seq 100); do
      if [ -s "$dir/display.new" ]; then
        number=$(tr -dc '0-9' <"$dir/display.new")
        rm -f "$dir/display.new"
        echo ":$number" >"$dir/display"
        echo "Xvfb runs on :$number"
        exit 0
      fi
      kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
      sleep 0.1
    done
    echo "Xvfb did not start:"
    cat "$dir/xvfb.log"
    stop
    exit 1
    ;;
  stop)
    stop
    ;;
  run)
    if [ -s "$dir/display" ]; then
      DISPLAY=$(cat "$dir/display")
      export DISPLAY
    fi
    exec "$@"
    ;;
  *)
    echo "usage: $0 start|stop|run DIR [PROGRAM…]" >&2
    exit 2
    ;;
esac
