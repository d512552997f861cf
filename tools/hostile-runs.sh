#!/usr/bin/env bash
# Runs the runner many times per kind of hostile input, each with its own random damage, and
# counts the runs that lost progress, crashed or hung. The fast table of one row per kind is
# tests/runner/hostile-input.sh; this is its long form for a sanitizer build or a night.
# Usage: tools/hostile-runs.sh RUNNER [RUNS_PER_KIND (40)]
set -u
runner="$1"
runs="${2:-40}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
RANDOM=31

value() { sed -n "s/^ *\"$1\": *\\([0-9-]*\\),\\{0,1\\}\$/\\1/p" "$2"; }
run() {  # data folder, then the runner's arguments; sets $status
  local data="$1"
  shift
  timeout 120 "$runner" --headless --data-dir "$data" "$@" >/dev/null 2>"$data.err"
  status=$?
}

# A save with progress, and its backup.
good="$work/good"
run "$good" --set IsDoneTutorial=1 --set Gold=777 --set CurrentLevelUI=2 --frames 2
size=$(stat -c %s "$good/settings.json")

declare -A total lost crashed hung
count() {  # kind, outcome ok|lost
  local kind="$1"
  total[$kind]=$((${total[$kind]:-0} + 1))
  if [ "$status" -eq 124 ]; then
    hung[$kind]=$((${hung[$kind]:-0} + 1))
  elif [ "$status" -ge 128 ]; then
    crashed[$kind]=$((${crashed[$kind]:-0} + 1))
  elif [ "$2" = lost ]; then
    lost[$kind]=$((${lost[$kind]:-0} + 1))
  fi
}
kept() {  # data folder: ok when gold and level survived
  [ "$(value Gold "$1/settings.json")" = 777 ] && [ "$(value CurrentLevelUI "$1/settings.json")" = 2 ] &&
    echo ok || echo lost
}

for ((i = 0; i < runs; i++)); do
  # Cut anywhere.
  d="$work/cut$i"
  cp -r "$good" "$d"
  head -c $((RANDOM % size)) "$good/settings.json" >"$d/settings.json"
  run "$d" --frames 30
  count "cut short" "$(kept "$d")"
  # One byte set to anything, anywhere.
  d="$work/flip$i"
  cp -r "$good" "$d"
  printf "\\x$(printf %02x $((RANDOM % 256)))" |
    dd of="$d/settings.json" bs=1 seek=$((RANDOM % size)) conv=notrunc status=none
  # A change that leaves valid JSON (777 made 737, "Gold" made "Gild") is a value the damage
  # itself destroyed: nothing can tell it from a save. Only no crash and no hang is asked there.
  if python3 -c 'import json,sys; assert isinstance(json.load(open(sys.argv[1], "rb")), dict)' \
    "$d/settings.json" 2>/dev/null; then
    run "$d" --frames 30
    count "a byte changed, still JSON" ok
  else
    run "$d" --frames 30
    count "a byte changed" "$(kept "$d")"
  fi
  # Random bytes in place of the file and of its backup: nothing to keep, but no crash or hang.
  d="$work/noise$i"
  mkdir -p "$d"
  head -c $((RANDOM * 8)) /dev/urandom >"$d/settings.json"
  head -c $((RANDOM % 4000)) /dev/urandom >"$d/settings.json.backup"
  run "$d" --frames 30
  count "random bytes, no backup" ok
  # Something there that cannot be read: never replaced, the backup never written.
  d="$work/unread$i"
  cp -r "$good" "$d"
  rm "$d/settings.json"
  case $((i % 5)) in
    0) mkdir "$d/settings.json" ;;
    1) mkfifo "$d/settings.json" ;;
    2) ln -s gone "$d/settings.json" ;;
    3) ln -s settings.json "$d/settings.json" ;;
    4) ln -s /dev/zero "$d/settings.json" ;;
  esac
  run "$d" --frames 30 --set Gold=1
  [ "$status" -eq 1 ] && [ "$(value Gold "$d/settings.json.backup")" = 777 ] && o=ok || o=lost
  count "cannot be read" "$o"
  # Numbers anywhere in an int.
  d="$work/num$i"
  n=$(((RANDOM << 16 | RANDOM) * (RANDOM % 2 ? 1 : -1)))
  run "$d" --set IsDoneTutorial=1 --set Gold=$((2147483647 - RANDOM)) --set CurrentLevelUI=$n \
    --set LevelUpgradeAtk=$n --set LevelUpgradeDef=$((-n)) --autoplay --frames 600
  g="$(value Gold "$d/settings.json")"
  [ "$status" -eq 0 ] && [ -n "$g" ] && [ "$g" -ge 2000000000 ] && o=ok || o=lost
  count "numbers at the ends of an int" "$o"
done

printf '%-32s %6s %6s %8s %5s\n' kind runs lost crashed hung
for kind in "cut short" "a byte changed" "a byte changed, still JSON" "random bytes, no backup" \
  "cannot be read" \
  "numbers at the ends of an int"; do
  printf '%-32s %6d %6d %8d %5d\n' "$kind" "${total[$kind]:-0}" "${lost[$kind]:-0}" \
    "${crashed[$kind]:-0}" "${hung[$kind]:-0}"
done
bad=0
for kind in "${!total[@]}"; do bad=$((bad + ${lost[$kind]:-0} + ${crashed[$kind]:-0} + ${hung[$kind]:-0})); done
[ "$bad" -eq 0 ]
