#!/usr/bin/env bash
# The program answers --help and a wrong option without a display (on a server, over ssh), as --set-secret works
# there: neither may reach the windowing, which stops the program when it finds no display.
set -u
program="$1"
fail=0
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1; }

out=$(run --help); rc=$?
if [ "$rc" -ne 0 ] || ! grep -q -- '--set-secret' <<<"$out" || ! grep -q -- '--home' <<<"$out"; then
  echo "--help without a display: exit $rc, expected 0 and the options listed:"; echo "$out"; fail=1
fi
for wrong in --no-such-option -q --home; do
  out=$(run "$wrong"); rc=$?
  if [ "$rc" -ne 1 ] || grep -qi 'platform plugin' <<<"$out" || ! grep -q -- '--help' <<<"$out"; then
    echo "$wrong without a display: exit $rc, expected 1 with the option named and --help pointed to:"; echo "$out"
    fail=1
  fi
done
exit "$fail"
