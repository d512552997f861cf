#!/usr/bin/env bash
# Every malformed command line or input script is refused with a message and status 2, before
# anything is written to the settings folder.
set -u
runner="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '0.5 tap nan nan\n' > "$work/nan.txt"
printf '0.5 key Left sideways\n' > "$work/key.txt"
mkdir "$work/folder"
mkfifo "$work/fifo"

failures=0
expect() {
  local fragment="$1"
  shift
  local err status
  # A refusal takes no time; a run that waits on its input is stopped and counts as a failure.
  err="$(timeout 60 ${RUN_WITH:-} "$runner" --headless --frames 1 --data-dir "$work/data" "$@" 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ] || [[ "$err" != *"$fragment"* ]]; then
    echo "FAIL: runner $* -> status $status, wanted 2 and '$fragment'; said: ${err%%$'\n'*}"
    failures=$((failures + 1))
  fi
  if [ -e "$work/data/settings.json" ]; then
    echo "FAIL: runner $* wrote settings before refusing"
    failures=$((failures + 1))
    rm -rf "$work/data"
  fi
}

expect "unknown scene 'Nowhere'" --scene Nowhere
expect "is a folder" --input "$work/folder"
expect "x and y are fractions" --input "$work/nan.txt"
expect "key state 'sideways'" --input "$work/key.txt"
expect "cannot read" --input "$work/absent.txt"
expect "not a regular file" --input "$work/fifo"
expect "not a regular file" --input /dev/zero
expect "no panel 'Bogus'" --panel Bogus --set Gold=5
expect "cannot write the trace" --trace "$work/folder/absent/t.jsonl"
expect "--data-dir needs a folder" --data-dir ""
expect "UTF-8" --set $'Gold=\xff'
expect "unknown option" --bogus

[ "$failures" -eq 0 ] && echo "all usage errors refused"
exit "$failures"
