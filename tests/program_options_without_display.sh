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
# A wrong option, a word that is no option (the value of Qt's own options aside), or an option without its value, is
# refused naming it, in the program's Persian like the rest of what it says.
while IFS='|' read -r named words; do
  read -ra args <<<"$words"
  out=$(run "${args[@]}" </dev/null); rc=$?
  if [ "$rc" -ne 1 ] || grep -qi 'platform plugin' <<<"$out" || ! grep -q -- '--help' <<<"$out" ||
     ! grep -q -- "$named" <<<"$out" || grep -qiE 'unexpected|unknown|missing' <<<"$out" ||
     ! grep -q 'گزينه' <<<"$out"; then
    echo "$words without a display: exit $rc, expected 1 with $named named in Persian and --help pointed to:"
    echo "$out"
    fail=1
  fi
done <<'CASES'
no-such-option|--no-such-option
q|-q
home|--home
foo|foo
foo|--home /tmp foo
foo|-style fusion foo
foo|--set-secret users_code foo
no-such-option|-platform offscreen --no-such-option
-platform|-platform
-platform|-platform --home /tmp
--home|-platform --home /tmp
CASES
exit "$fail"
