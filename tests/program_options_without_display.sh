#!/usr/bin/env bash
# The program answers --help and a wrong option without a display (on a server, over ssh), as --set-secret works
# there: neither may reach the windowing, which stops the program when it finds no display. --help-all lists Qt's
# options too.
set -u
program="$1"
fail=0
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1; }

out=$(run --help); rc=$?
if [ "$rc" -ne 0 ] || ! grep -q -- '--set-secret' <<<"$out" || ! grep -q -- '--home' <<<"$out"; then
  echo "--help without a display: exit $rc, expected 0 and the options listed:"; echo "$out"; fail=1
fi
out=$(run --help-all); rc=$?
if [ "$rc" -ne 0 ] || ! grep -q -- '--set-secret' <<<"$out" || ! grep -q -- '--platform' <<<"$out"; then
  echo "--help-all without a display: exit $rc, expected 0 and the options listed with Qt's:"; echo "$out"; fail=1
fi
# A wrong option, or a word that is no option (the value of Qt's own options aside), is refused naming it.
while IFS='|' read -r named words; do
  read -ra args <<<"$words"
  out=$(run "${args[@]}" </dev/null); rc=$?
  if [ "$rc" -ne 1 ] || grep -qi 'platform plugin' <<<"$out" || ! grep -q -- '--help' <<<"$out" ||
     ! grep -q -- "$named" <<<"$out"; then
    echo "$words without a display: exit $rc, expected 1 with $named named and --help pointed to:"; echo "$out"
    fail=1
  fi
done <<'CASES'
no-such-option|--no-such-option
q|-q
home|--home
Unexpected argument: foo|foo
Unexpected argument: foo|--home /tmp foo
Unexpected argument: foo|-style fusion foo
Unexpected argument: foo|--set-secret users_code foo
Unknown option: no-such-option|-platform offscreen --no-such-option
CASES
exit "$fail"
