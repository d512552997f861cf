#!/usr/bin/env bash
# With no sound card the runner says so in one line, instead of passing on the sound library's
# page of complaints. (With a sound card it says nothing.)
set -u
runner="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ${RUN_WITH:-} "$runner" --frames 5 --data-dir "$work/data" \
  2>"$work/err" >/dev/null || { echo "FAIL: the runner failed"; cat "$work/err"; exit 1; }
# Other start-up lines are the game's own; the sound device may take one line.
lines=$(grep -ciE 'alsa|audio|sound|pcm|pulse' "$work/err")
if [ "$lines" -gt 1 ] || grep -q '^ALSA lib' "$work/err"; then
  echo "FAIL: $lines lines about sound on stderr:"; cat "$work/err"; exit 1
fi
echo "quiet: $lines line(s) about sound"
