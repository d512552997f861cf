#!/usr/bin/env bash
# Start-up, size and memory of the runner: the median wall time of `--headless --frames 1`, the
# stripped runner plus its asset tree, and the peak memory of a headless 3000-frame bot run.
# On a shared machine the wall times wander; the instruction count under callgrind does not.
set -eu
runner="$1"
assets="$(dirname "$runner")/../assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

times=()
for i in $(seq 9); do
  start=$(date +%s%N)
  "$runner" --headless --frames 1 --data-dir "$work/d" >/dev/null 2>&1
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 5p)
echo "start-up: --headless --frames 1, median of 9: $((median / 1000)).$(printf %03d $((median % 1000))) ms"

strip -o "$work/runner" "$runner"
runner_bytes=$(stat -c %s "$work/runner")
asset_bytes=$(du -sb "$assets" | cut -f1)
echo "size: stripped runner $runner_bytes + assets $asset_bytes = $(( (runner_bytes + asset_bytes) / 1000 )) kB"

/usr/bin/time -f '%M' -o "$work/rss" "$runner" --headless --autoplay --set IsDoneTutorial=1 \
  --frames 3000 --data-dir "$work/p" >/dev/null 2>&1
echo "memory: peak of a headless 3000-frame run: $(( $(cat "$work/rss") / 1024 )) MiB"
