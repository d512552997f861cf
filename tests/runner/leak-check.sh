#!/usr/bin/env bash
# A sanitizer-built runner ends its GL runs with no leak report outside the suppressions: a
# drawn frame read back, a missing level file, and a window when xvfb-run is there.
# leak-check.sh RUNNER ASSET_TREE SUPPRESSIONS SCRATCH_FOLDER
set -u
runner="$1"
assets="$2"
suppressions="$3"
scratch="$4"
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export LSAN_OPTIONS="suppressions=$suppressions"
export SDL_AUDIODRIVER=dummy
failures=0
rows=0

# row NAME COMMAND...: runs COMMAND, which must exit 0 without a sanitizer report.
row() {
  local name="$1"
  shift
  rows=$((rows + 1))
  rm -rf "$scratch/data"
  "$@" --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err"
  local status=$?
  if [ "$status" -ne 0 ] || grep -q 'Sanitizer' "$scratch/err"; then
    failures=$((failures + 1))
    echo "FAIL: $name (status $status)"
    if grep -q 'Sanitizer' "$scratch/err"; then
      sed -n '/Sanitizer/,$p' "$scratch/err" | head -40
    else
      tail -5 "$scratch/err"
    fi
  else
    echo "ok: $name"
  fi
}

row "a drawn frame read back" \
  ${RUN_WITH:-} "$runner" --headless --scene GamePlay --frames 20 --screenshot "$scratch/shot.png"

# The game finds its assets beside its executable, so a tree without level2.json needs its own
# runner (a hard link where the folder allows one).
mkdir -p "$scratch/tree/bin"
ln "$runner" "$scratch/tree/bin/runner" 2>/dev/null || cp "$runner" "$scratch/tree/bin/runner"
cp -rs "$(cd "$assets" && pwd)" "$scratch/tree/assets"
rm -f "$scratch/tree/assets/levels/level2.json"
row "a missing level file" \
  ${RUN_WITH:-} "$scratch/tree/bin/runner" --headless --scene GamePlay --level 2 --frames 30 \
  --screenshot "$scratch/shot.png"

if command -v xvfb-run >/dev/null; then
  row "a window" env -u SDL_VIDEODRIVER xvfb-run -a ${RUN_WITH:-} "$runner" --frames 60
else
  echo "skipped: a window (no xvfb-run)"
fi

echo "$((rows - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
