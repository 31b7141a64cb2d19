#!/usr/bin/env bash
# The command lines of the program and of vartash-set-secret, each run on the built binary without a display (on a
# server, over ssh): the exit code it ends with and the words its answer must hold. --help answers; a command line
# either refuses (a word that is no option, an unknown option, an option without its value) ends with one code, 2,
# in both programs; a start with no display to show its windows is refused with it too, never Qt's abort. Every
# answer is Persian: what is Latin in it (an option, a path, a name) stands in a left-to-right isolate, so no Latin
# letter is left once the isolates are taken out.
set -u
program="$1"
set_secret="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home"

# binary | exit code | words the answer holds (;-separated) | environment beyond no display (or -) | arguments;
# HOME_DIR stands for an installation folder, MISSING_DIR for one that is not there.
while IFS='|' read -r binary code named environment words; do
  [ -z "$binary" ] && continue
  words=${words//HOME_DIR/$work/home}
  words=${words//MISSING_DIR/$work/missing}
  named=${named//HOME_DIR/$work/home}
  read -ra args <<<"$words"
  case "$binary" in vartash) exe="$program" ;; set-secret) exe="$set_secret" ;; esac
  extra=()
  [ "$environment" != "-" ] && extra=("$environment")
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${extra[@]}" "$exe" "${args[@]}" </dev/null 2>&1)
  rc=$?
  faults=()
  [ "$rc" -ne "$code" ] && faults+=("exit $rc, expected $code")
  IFS=';' read -ra wanted <<<"$named"
  for word in "${wanted[@]}"; do
    grep -qF -- "$word" <<<"$out" || faults+=("«$word» not named")
  done
  # Latin letters outside the isolates (U+2066 ... U+2069) are words of another language.
  latin=$(perl -CSD -0pe 's/\x{2066}[^\x{2069}]*\x{2069}//g' <<<"$out" | grep -oE '[A-Za-z]+' | sort -u | tr '\n' ' ')
  [ -n "$latin" ] && faults+=("Latin words outside an isolate: $latin")
  perl -CSD -0ne 'exit(/\p{Arabic}/ ? 0 : 1)' <<<"$out" || faults+=("nothing in Persian")
  if [ "${#faults[@]}" -gt 0 ]; then
    echo "$binary $words ($environment): ${faults[*]}:"
    echo "$out"
    fail=1
  fi
done <<'CASES'
vartash|0|--home;--set-secret;--sample-data;--plain;--help-all|-|--help
vartash|0|--home;--set-secret|-|-h
vartash|0|--set-secret;-platform;-display;-style|-|--help-all
vartash|2|no-such-option;--help|-|--no-such-option
vartash|2|q;--help|-|-q
vartash|2|foo;--help|-|--foo
vartash|2|home;--help|-|--home
vartash|2|foo;--help|-|foo
vartash|2|foo|-|--home /tmp foo
vartash|2|foo|-|-style fusion foo
vartash|2|foo|-|--set-secret users_code foo
vartash|2|no-such-option|-|-platform offscreen --no-such-option
vartash|2|-platform|-|-platform
vartash|2|-platform;--home|-|-platform --home /tmp
vartash|2|--home|-|-platform --home /tmp
vartash|2|set-secret|-|--set-secret
vartash|2|DISPLAY|-|--home HOME_DIR
vartash|2|DISPLAY|-|--home MISSING_DIR --sample-data
vartash|2|:98|DISPLAY=:98|--home HOME_DIR
vartash|2|nosuch|QT_QPA_PLATFORM=nosuch|--home HOME_DIR
vartash|2|master_password;users_code|-|--home HOME_DIR --set-secret no_such_secret
set-secret|2|--home|-|--home
set-secret|2|--foo|-|--home HOME_DIR --foo users_code
set-secret|2|extra|-|--home HOME_DIR users_code extra
set-secret|2|master_password;users_code|-|--home HOME_DIR
set-secret|2|master_password;users_code|-|--home HOME_DIR no_such_secret
CASES
# A start refused for want of a display has touched nothing: the installation folder it named is not made.
[ -e "$work/missing" ] && { echo "a refused run made $work/missing"; fail=1; }
exit "$fail"
