#!/usr/bin/env bash
# --stats ends a run with its frame times, counts and peak memory, headless and rendered.
set -u
runner="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
check() {  # name, then the runner's arguments
  local name="$1"; shift
  ${RUN_WITH:-} "$runner" "$@" --stats --scene GamePlay --data-dir "$work/$name" \
    >"$work/$name.out" 2>"$work/$name.err" || { echo "FAIL: $name run failed"; cat "$work/$name.err"; exit 1; }
  grep -Eq '^stats: frames 30  frame ms median [0-9.]+  p99 [0-9.]+  max [0-9.]+$' "$work/$name.out" &&
    grep -Eq '^stats: objects [1-9][0-9]*  colliders [1-9][0-9]*  draw calls [0-9]+$' "$work/$name.out" &&
    grep -Eq '^stats: peak memory [1-9][0-9.]* MiB$' "$work/$name.out" &&
    grep -Eq '^stats: slowest frames(  [0-9]+ [0-9.]+ ms \(world [0-9.]+, render [0-9.]+\)){5}$' "$work/$name.out" ||
    { echo "FAIL: $name stats:"; cat "$work/$name.out"; exit 1; }
}
check headless --headless --frames 30
check rendered --headless --frames 30 --screenshot "$work/shot.png"
grep -Eq 'draw calls [1-9]' "$work/rendered.out" || { echo "FAIL: a rendered run drew nothing"; cat "$work/rendered.out"; exit 1; }
grep -Eq '^stats: world ms median [0-9.]+  p99 [0-9.]+  max [0-9.]+  swap ms median [0-9.]+  p99 [0-9.]+  max [0-9.]+$' \
  "$work/rendered.out" || { echo "FAIL: a rendered run does not split world and swap"; cat "$work/rendered.out"; exit 1; }
# The figures overlay shown from the start (the engine tests check what it draws).
check overlay --headless --frames 30 --overlay --screenshot "$work/overlay.png"
cat "$work/headless.out" "$work/rendered.out"
