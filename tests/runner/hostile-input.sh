#!/usr/bin/env bash
# The runner against what a hostile machine puts in its way, one row per kind: damaged saves keep
# the progress the damage did not destroy, a save that cannot be read is never written over,
# numbers at the top of an int do not wrap round, a folder, FIFO or /dev/zero in place of a file
# neither crashes nor hangs, a huge level number costs no memory, a second copy of the game on the
# folder says so, and each failure exits with the right status and says why.
# Usage: hostile-input.sh RUNNER ASSET_TREE  (HANG_SECONDS, 120, is how long a run may take)
set -u
runner="$1"
assets="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
rows=0

fail() { echo "FAIL: $row: $*"; failures=$((failures + 1)); }

# Runs the runner with a bound on its time (a hang is a failure, never a stuck suite); leaves the
# status in $status and the standard error in $work/err.
run() {
  timeout "${HANG_SECONDS:-120}" ${RUN_WITH:-} "$runner" --headless "$@" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -ne 124 ] || fail "hung: $*"
  [ "$status" -lt 128 ] || fail "crashed with status $status: $*"
}
value() { sed -n "s/^ *\"$1\": *\\([0-9-]*\\),\\{0,1\\}\$/\\1/p" "$2"; }
errors() { grep -c '^E \|^runner:' "$work/err"; }
said() { grep -q -- "$1" "$work/err" || fail "never said '$1'; said: $(head -c 300 "$work/err")"; }

# A save with progress: gold and level 2 reached.
good="$work/good"
mkdir -p "$good"
run --data-dir "$good" --set IsDoneTutorial=1 --set Gold=777 --set CurrentLevel=2 \
  --set CurrentLevelUI=2 --frames 2
[ "$status" -eq 0 ] || { echo "FAIL: the first run failed"; cat "$work/err"; exit 1; }

# --- damaged saves: name | how the file is damaged | whether its backup is kept
damage() {  # name, sed-free damage as a command on $1, keep-backup
  row="damaged save: $1"
  rows=$((rows + 1))
  local data="$work/d$rows"
  cp -r "$good" "$data"
  eval "$2" "$data/settings.json"
  [ "$3" = backup ] || rm -f "$data/settings.json.backup"
  run --data-dir "$data" --frames 60
  [ "$status" -eq 0 ] || fail "status $status"
  [ "$(value Gold "$data/settings.json")" = 777 ] || fail "gold lost: $(cat "$data/settings.json")"
  [ "$(value CurrentLevelUI "$data/settings.json")" = 2 ] || fail "level lost"
  [ "$(errors)" -ge 1 ] || fail "said nothing"
  compgen -G "$data/settings.json.corrupt-*" >/dev/null || [ "$1" = "UTF-16" ] ||
    fail "the damaged file was not kept aside"
}
cut_end() { head -c -2 "$1" >"$1.x" && mv "$1.x" "$1"; }
cut_half() { head -c "$(($(stat -c %s "$1") / 2))" "$1" >"$1.x" && mv "$1.x" "$1"; }
nan() { sed -i 's/"MusicVolume": [0-9.]*/"MusicVolume": NaN/' "$1"; }
hex() { sed -i 's/"SoundVolume": [0-9.]*/"SoundVolume": 0x10/' "$1"; }
half() { sed -i 's/"MusicVolume": [0-9.]*/"MusicVolume": .5/' "$1"; }
bad_utf8() { sed -i 's/"FirstPlay"/"First\xffPlay"/' "$1"; }
deep() { sed -i "s/\"FirstPlay\": 1/\"FirstPlay\": $(printf '[%.0s' {1..33})$(printf ']%.0s' {1..33})/" "$1"; }
utf16() { iconv -f UTF-8 -t UTF-16 "$1" >"$1.x" && mv "$1.x" "$1"; }
flip() { printf '\x00' | dd of="$1" bs=1 seek=2 conv=notrunc status=none; }
garbage() { head -c 3000 /dev/urandom >"$1"; }
damage "closing brace cut off" cut_end none
damage "closing brace cut off" cut_end backup
damage "cut in half" cut_half backup
damage "a byte zeroed" flip backup
damage "NaN" nan none
damage "0x10" hex none
damage ".5" half none
damage "a byte that is not UTF-8" bad_utf8 none
damage "an unrelated key 33 deep" deep none
damage "UTF-16" utf16 none
damage "random bytes" garbage backup

# --- a save that cannot be read: name | what stands in its place
unreadable() {
  row="unreadable save: $1"
  rows=$((rows + 1))
  local data="$work/u$rows"
  cp -r "$good" "$data"
  rm "$data/settings.json"
  eval "$2"
  local before
  before="$(stat -c %F "$data/settings.json" 2>/dev/null || echo link)"
  run --data-dir "$data" --frames 60
  [ "$status" -eq 1 ] || fail "status $status, wanted 1"
  said "cannot be read"
  [ "$(errors)" -eq 1 ] || fail "said it $(errors) times"
  [ "$(stat -c %F "$data/settings.json" 2>/dev/null || echo link)" = "$before" ] ||
    fail "what stood there was replaced"
  [ "$(value Gold "$data/settings.json.backup")" = 777 ] || fail "the backup was written over"
}
unreadable "a folder" 'mkdir "$data/settings.json"'
unreadable "a FIFO" 'mkfifo "$data/settings.json"'
unreadable "a link to nothing" 'ln -s gone.json "$data/settings.json"'
unreadable "a link loop" 'ln -s settings.json "$data/settings.json"'
unreadable "/dev/zero" 'ln -s /dev/zero "$data/settings.json"'

# --- numbers at the top of an int
row="gold near the top of an int"
rows=$((rows + 1))
# Every upgrade bought already, so the bot spends nothing and only earns.
run --data-dir "$work/gold" --scene GamePlay --set Gold=2147483600 --set IsDoneTutorial=1 \
  --set LevelUpgradeAtk=1000 --set LevelUpgradeHp=1000 --set LevelUpgradeDef=1000 --autoplay \
  --frames 2400
[ "$status" -eq 0 ] || fail "status $status"
gold="$(value Gold "$work/gold/settings.json")"
[ -n "$gold" ] && [ "$gold" -ge 2000000000 ] || fail "gold wrapped round to $gold"

row="levels and upgrades at the top of an int"
rows=$((rows + 1))
run --data-dir "$work/top" --set IsDoneTutorial=1 --set CurrentLevelUI=2147483647 \
  --set LevelUpgradeAtk=2147483647 --set LevelUpgradeHp=2147483647 --autoplay --frames 600
[ "$status" -eq 0 ] || fail "status $status"
said "outside 0..100000"

row="a huge level number"
rows=$((rows + 1))
run --data-dir "$work/huge" --scene GamePlay --set CurrentLevelUI=100000000 --frames 30 --stats
[ "$status" -eq 0 ] || fail "status $status"
peak="$(sed -n 's/^stats: peak memory \([0-9]*\).*/\1/p' "$work/out")"
[ -n "$peak" ] && [ "$peak" -lt 400 ] || fail "peak memory ${peak:-?} MiB"

# --- a folder, FIFO or /dev/zero where a shipped file should be, for each kind of file
tree="$work/tree"
mkdir -p "$tree/bin"
cp "$runner" "$tree/bin/runner"
cp -rs "$(cd "$assets" && pwd)" "$tree/assets"
rm -f "$tree/assets/fonts/DejaVuSans-Bold.sdf"  # so the font itself is read
for file in tables/hero.csv tables/enemies.csv audio/ui_coin.ogg fonts/DejaVuSans-Bold.ttf \
  levels/level2.json; do
  [ -e "$tree/assets/$file" ] || { echo "FAIL: no $file in the asset tree"; exit 1; }
  for kind in folder fifo zero; do
    row="$kind in place of $file"
    rows=$((rows + 1))
    mv "$tree/assets/$file" "$work/kept"
    case $kind in
      folder) mkdir "$tree/assets/$file" ;;
      fifo) mkfifo "$tree/assets/$file" ;;
      zero) ln -s /dev/zero "$tree/assets/$file" ;;
    esac
    saved="$runner"
    runner="$tree/bin/runner"
    # Only a drawn frame reads the font.
    picture=()
    [[ $file == fonts/* ]] && picture=(--screenshot "$work/shot.png")
    run --data-dir "$work/tree-data" --scene GamePlay --set IsDoneTutorial=1 --level 2 \
      --autoplay --frames 60 "${picture[@]}"
    runner="$saved"
    grep -q "$(basename "$file")" "$work/err" || fail "the file was not named: $(head -c 300 "$work/err")"
    rm -rf "${tree:?}/assets/$file"
    mv "$work/kept" "$tree/assets/$file"
  done
done

# --- two copies of the game on one folder
row="a second copy on the folder"
rows=$((rows + 1))
cp -r "$good" "$work/two"
${RUN_WITH:-} "$runner" --headless --data-dir "$work/two" --frames 100000 >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do
  [ -n "$(value FirstPlay "$work/two/settings.json")" ] && fuser "$work/two/settings.json.lock" \
    >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5
before="$(cat "$work/two/settings.json")"
run --data-dir "$work/two" --set Gold=1 --frames 30
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
[ "$status" -eq 1 ] || fail "status $status, wanted 1"
said "in use by"
[ "$(cat "$work/two/settings.json")" = "$before" ] || fail "the first copy's file was written"

# --- every option checked before anything is written
row="a bad option after a setting"
rows=$((rows + 1))
run --data-dir "$work/opts" --set Gold=5 --panel Bogus --frames 1
[ "$status" -eq 2 ] || fail "status $status, wanted 2"
[ ! -e "$work/opts/settings.json" ] || fail "settings were written before refusing"

# --- exit codes and messages when nothing can be saved or written
row="/dev/null as the data folder"
rows=$((rows + 1))
run --data-dir /dev/null --autoplay --frames 300
[ "$status" -eq 1 ] || fail "status $status, wanted 1"
[ "$(grep -c 'Could not write settings' "$work/err")" -eq 1 ] || fail "not said once"
said "Not a directory"

row="a full disk for the trace"
rows=$((rows + 1))
run --data-dir "$work/full" --trace /dev/full --frames 30
[ "$status" -eq 1 ] || fail "status $status, wanted 1"
said "No space left on device"

row="a full disk for the screenshot"
rows=$((rows + 1))
run --data-dir "$work/full" --screenshot /dev/full --frames 3
[ "$status" -eq 1 ] || fail "status $status, wanted 1"
said "No space left on device"

row="a trace that cannot be opened"
rows=$((rows + 1))
run --data-dir "$work/notrace" --trace "$work/absent/t.jsonl" --frames 3
[ "$status" -eq 2 ] || fail "status $status, wanted 2"
[ ! -e "$work/notrace/settings.json" ] || fail "settings were written before refusing"

echo "$rows rows, $failures failed"
[ "$failures" -eq 0 ]
