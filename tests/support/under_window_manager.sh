#!/bin/sh
# Runs a test executable on a virtual screen of the given size (WIDTHxHEIGHT) under a window manager, so that what the
# test reads of the stacking of windows is what the window manager did with them. Without a virtual screen server or
# a window manager on the machine the executable runs headless, where its cases skip.
#   under_window_manager.sh 1366x768 test_frame --gtest_filter=Suite.*
size=$1
shift
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1 || ! command -v xprop >/dev/null 2>&1; then
  QT_QPA_PLATFORM=offscreen exec "$@"
fi
dir=$(mktemp -d)
# Each wait below ends as its answer comes; on a busy machine the server and the window manager take seconds. One that
# is still running without an answer after 30 s is a fault, and the entry fails rather than run its cases where they
# skip; one that could not run at all here is as none on the machine.
bound=600 # polls of 0.05 s
# The server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq $bound); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  silent=
  kill -0 "$server" 2>/dev/null && silent=1
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  if [ -n "$silent" ]; then
    echo "under_window_manager.sh: the virtual screen server gave no display in 30 s" >&2
    exit 1
  fi
  # No virtual screen can run here: the cases skip headless.
  QT_QPA_PLATFORM=offscreen exec "$@"
fi
display=":$(cat "$dir/display")"
DISPLAY=$display openbox >/dev/null 2>&1 &
manager=$!
# The window manager is ready once it names itself on the root window. One that ends before it does (on a busy machine
# it may crash as it starts) is started again, three times in all: the cases skip only where it cannot run at all.
starts=1
for i in $(seq $bound); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  if ! kill -0 "$manager" 2>/dev/null; then
    [ "$starts" -ge 3 ] && break
    starts=$((starts + 1))
    DISPLAY=$display openbox >/dev/null 2>&1 &
    manager=$!
  elif [ "$i" -eq "$bound" ]; then
    echo "under_window_manager.sh: the window manager did not name itself in 30 s" >&2
    kill "$manager" "$server" 2>/dev/null
    wait "$manager" "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
  fi
  sleep 0.05
done
# On a real display Qt's xcb platform loads D-Bus, whose own allocations the sanitizer build would count as leaks.
here=$(cd "$(dirname "$0")" && pwd)
DISPLAY=$display QT_QPA_PLATFORM=xcb LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan_x11.supp" "$@"
status=$?
kill "$manager" "$server" 2>/dev/null
wait "$manager" "$server" 2>/dev/null
rm -rf "$dir"
exit $status
