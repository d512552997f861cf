#!/usr/bin/env bash
# --help lists every option on a line of its own, the README's options table among them; a window
# asked for where there is no display says why and fails, while --headless needs none.
set -u
runner="$1"
readme="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help="$(${RUN_WITH:-} "$runner" --help)" || fail "--help exited with $?"
while read -r option; do
  count=$(grep -cE "^  ${option}( |$)" <<<"$help")
  [ "$count" -eq 1 ] || fail "--help has $count lines for $option, wanted 1"
done < <(grep -oE '^\| `--[a-z-]+' "$readme" | sed 's/^| `//')
[ "$(grep -cE '^  --' <<<"$help")" -ge 20 ] || fail "--help lists too few options"

nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@"; }
nodisplay ${RUN_WITH:-} "$runner" --frames 5 --data-dir "$work/a" 2>"$work/err" >/dev/null
status=$?
[ "$status" -ne 0 ] || fail "with no display the runner exited 0"
grep -q "no display" "$work/err" || fail "with no display the runner did not say why: $(cat "$work/err")"
nodisplay ${RUN_WITH:-} "$runner" --headless --frames 5 --data-dir "$work/b" >/dev/null 2>&1 ||
  fail "--headless with no display failed"

[ "$failures" -eq 0 ] && echo "help lists every option; no display is reported"
exit "$failures"
