#!/usr/bin/env bash
# Kills the runner at random moments while the bot plays and saves gold, KILLS times (default
# 200), and checks after every kill that the settings file is whole and holds the progress of
# before the run or later: never a broken file, upgrade levels never lower, gold never lower
# unless an upgrade was bought with it, no pile of temporary files. Then, from a fresh install,
# it kills the runner at each moment the progress must be saved (the tutorial done, the video's
# reward, the next level after a win, an upgrade bought): as soon as the file shows the change,
# or, should it never come, at the last frame before anything else is saved. The file must hold
# the change, and a game started again must keep it.
# usage: tools/settings-kill-test.sh [RUNNER] [KILLS]   (RUN_WITH: an emulator to run it under)
set -euo pipefail
runner=${1:-build/release/game/runner}
kills=${2:-200}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
file=$data/settings.json

value_of() { sed -n "s/^ *\"$1\": *\\([0-9-]*\\),\\{0,1\\}\$/\\1/p" "$file"; }
gold_of() { value_of Gold; }
# The three upgrade levels, each 1 when absent, as one comparable line.
upgrades_of() {
  local k v out=""
  for k in LevelUpgradeAtk LevelUpgradeHp LevelUpgradeDef; do
    v=$(value_of "$k")
    out+="${v:-1} "
  done
  echo "$out"
}

# The first run writes the first-play defaults and some gold.
${RUN_WITH:-} "$runner" --headless --autoplay --set IsDoneTutorial=1 --frames 600 --data-dir "$data" 2>/dev/null
old=$(gold_of)
old_upgrades=$(upgrades_of)
[ -n "$old" ] || { echo "no gold after the first run"; exit 1; }

killed=0
for ((i = 1; i <= kills; i++)); do
  # Within the road part of level 1, where gold only grows.
  ${RUN_WITH:-} "$runner" --headless --autoplay --set IsDoneTutorial=1 --frames 2500 --data-dir "$data" \
    2>"$data/err" &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
  wait "$pid" 2>/dev/null || true

  if compgen -G "$file.corrupt-*" >/dev/null || grep -q 'unreadable' "$data/err"; then
    echo "kill $i: the settings file was found broken"; exit 1
  fi
  [ -s "$file" ] || { echo "kill $i: the settings file is gone or empty"; exit 1; }
  new=$(gold_of)
  new_upgrades=$(upgrades_of)
  read -r -a before <<<"$old_upgrades"
  read -r -a after <<<"$new_upgrades"
  bought=0
  for j in 0 1 2; do
    if [ "${after[j]}" -lt "${before[j]}" ]; then
      echo "kill $i: upgrades went from $old_upgrades to $new_upgrades"; cat "$file"; exit 1
    fi
    [ "${after[j]}" -gt "${before[j]}" ] && bought=1
  done
  if [ -z "$new" ] || { [ "$new" -lt "$old" ] && [ "$bought" -eq 0 ]; }; then
    echo "kill $i: gold went from $old to '${new}'"; cat "$file"; exit 1
  fi
  old_upgrades=$new_upgrades
  temps=$(compgen -G "$file.tmp*" | wc -l || true)
  if [ "$temps" -gt 1 ]; then echo "kill $i: $temps temporary files left"; exit 1; fi
  old=$new
done

# A clean run removes what the last kill left behind.
${RUN_WITH:-} "$runner" --headless --frames 1 --data-dir "$data" 2>/dev/null
if compgen -G "$file.tmp*" >/dev/null; then echo "a stale temporary file was kept"; exit 1; fi
echo "$killed of $kills runs killed mid-run; the file was whole every time (gold $old, upgrades $old_upgrades)"

# The moments that must be saved, from one run of a fresh install (the same seed plays the same
# frames again): key, value, the frame it is written in and the frame of the next save after it.
fresh=$data/fresh
mkdir -p "$fresh"
${RUN_WITH:-} "$runner" --headless --autoplay --seed 1 --frames 6200 --data-dir "$fresh" --trace "$data/t.jsonl" \
  2>/dev/null
points=$(python3 - "$data/t.jsonl" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
saves = [r for r in rows if r["kind"] == "setting"]
def point(row):
    after = [r["frame"] for r in saves if r["frame"] > row["frame"]]
    print(row["key"], row["value"], row["frame"], after[0] if after else row["frame"] + 60)
def first(test):
    return next(r for r in saves if test(r))
paid = next(r["frame"] for r in rows if r["kind"] == "advert" and r["what"] == "paid")
point(first(lambda r: r["key"] == "IsDoneTutorial"))
point(first(lambda r: r["key"] == "Gold" and r["frame"] >= paid))
point(first(lambda r: r["key"] == "CurrentLevelUI" and r["value"] == 2))
point(first(lambda r: r["key"] == "LevelUpgradeAtk"))
PY
)
[ "$(wc -l <<<"$points")" -eq 4 ] || { echo "the fresh run missed a moment:"; echo "$points"; exit 1; }
while read -r key value at next; do
  rm -rf "$fresh"
  mkdir -p "$fresh"
  file=$fresh/settings.json
  ${RUN_WITH:-} "$runner" --headless --autoplay --seed 1 --frames $((next - 1)) --data-dir "$fresh" 2>/dev/null &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && [ "$(value_of "$key" 2>/dev/null)" != "$value" ]; do
    sleep 0.001
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  saved=$(value_of "$key")
  if [ "$saved" != "$value" ]; then
    echo "$key $value, written in frame $at, was not in the file by frame $((next - 1)) ('$saved')"
    exit 1
  fi
  ${RUN_WITH:-} "$runner" --headless --frames 1 --data-dir "$fresh" 2>/dev/null
  saved=$(value_of "$key")
  [ "$saved" = "$value" ] || { echo "a restart turned $key $value into '$saved'"; exit 1; }
done <<<"$points"
echo "killed at each moment the progress must be saved ($(cut -d' ' -f1 <<<"$points" | xargs)): each was in the file"
