#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix (so no path of the build or of the
# install can be relied on), and runs it from an unrelated folder. Any asset the game cannot find
# shows up as an error line, which fails the test.
# usage: install_runs_anywhere.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cmake" --install "$build" --prefix "$tmp/installed" >/dev/null
mv "$tmp/installed" "$tmp/moved"
mkdir "$tmp/cwd"
cd "$tmp/cwd"

run() {
  if ! ${RUN_WITH:-} "$tmp/moved/bin/runner" "$@" --data-dir "$tmp/data" 2>"$tmp/err"; then
    echo "runner $* failed:"; cat "$tmp/err"; exit 1
  fi
  if grep -Ei 'missing|cannot|could not|no asset|no font|unreadable' "$tmp/err"; then
    echo "runner $* could not read its assets"; exit 1
  fi
}

run --headless --frames 60
# The loading scene takes about 330 frames before "GamePlay"; the hero reports its health once
# the level is built.
run --headless --frames 400 --trace "$tmp/trace.jsonl"
grep -q '"HeroHpPercent"' "$tmp/trace.jsonl" || { echo "no level was built"; exit 1; }
# A picture needs the font and the offscreen renderer.
SDL_VIDEODRIVER=offscreen run --headless --frames 2 --screenshot "$tmp/shot.png"
[ -s "$tmp/shot.png" ] || { echo "no screenshot"; exit 1; }
echo "installed tree runs from $tmp/cwd"
