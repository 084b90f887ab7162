#!/usr/bin/env bash
# Session runner: types each NAME.keys into a fresh interpreter in batch mode and compares the
# screen transcript with NAME.out. Optional NAME.args holds extra command-line words (one line,
# split at blanks), NAME.status the expected exit status (default 0), NAME.files/ is copied into
# the drive directory (the current directory, drive A:) first, NAME.lpt the expected printer
# bytes, NAME.disk the expected bytes of every file on the drive afterwards (as disk_dump
# below prints them). A session that hangs is stopped after 20 s. Usage: run.sh BASIC DIR [PATTERN]; with a
# PATTERN only the sessions whose path (below DIR) contains it are run.
set -u
basic=$(realpath "$1")
root=$(realpath "$2")
pattern=${3:-}
pass=0; fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every regular file of a drive directory in name order: its name, then its bytes in hex.
disk_dump() {
  local file
  while IFS= read -r file; do
    [ -f "$1/$file" ] || continue
    echo "== $file"
    od -A x -t x1z -v "$1/$file"
  done < <(cd "$1" && LC_ALL=C ls -A)
}
while IFS= read -r keys; do
  case=${keys%.keys}
  name=${case#"$root"/}
  [ -n "$pattern" ] && [[ "$name" != *"$pattern"* ]] && continue
  if [ ! -f "$case.out" ]; then
    echo "FAIL $name: no $name.out beside $name.keys"; fail=$((fail+1)); continue
  fi
  args=()
  [ -f "$case.args" ] && read -r -a args <"$case.args"
  want_status=0
  [ -f "$case.status" ] && want_status=$(cat "$case.status")
  rm -rf "$work/drive" && mkdir -p "$work/drive"
  [ -d "$case.files" ] && cp -r "$case.files/." "$work/drive/"
  (cd "$work/drive" && timeout 20 "$basic" -i batch --keys "$keys" --lpt "$work/LPT1.OUT" \
      "${args[@]}" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  if [ "$status" -eq 124 ] && [ "$want_status" -ne 124 ]; then
    echo "FAIL $name: timed out (a waiting read with keys left, or an endless loop)"
    tail -5 "$work/out"; fail=$((fail+1)); rm -f "$work/LPT1.OUT"; continue
  fi
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $name: exit status $status, expected $want_status"; cat "$work/err"
    fail=$((fail+1)); rm -f "$work/LPT1.OUT"; continue
  fi
  if ! diff -u "$case.out" "$work/out" >"$work/diff"; then
    echo "FAIL $name: transcript differs"; head -40 "$work/diff"; cat "$work/err"
    fail=$((fail+1)); rm -f "$work/LPT1.OUT"; continue
  fi
  if [ -f "$case.lpt" ]; then
    [ -f "$work/LPT1.OUT" ] || : >"$work/LPT1.OUT"
    if ! cmp -s "$case.lpt" "$work/LPT1.OUT"; then
      echo "FAIL $name: printer output differs"
      diff -u <(od -c "$case.lpt") <(od -c "$work/LPT1.OUT") | head -40
      fail=$((fail+1)); rm -f "$work/LPT1.OUT"; continue
    fi
  fi
  rm -f "$work/LPT1.OUT"
  if [ -f "$case.disk" ] && ! diff -u "$case.disk" <(disk_dump "$work/drive") >"$work/diff"; then
    echo "FAIL $name: drive contents differ"; head -40 "$work/diff"
    fail=$((fail+1)); continue
  fi
  pass=$((pass+1))
done < <(find "$root" -name '*.keys' | sort)
echo "sessions: $pass passed, $fail failed"
if [ $((pass + fail)) -eq 0 ]; then
  echo "FAIL: no session${pattern:+ matches '$pattern'} under $root"
  exit 1
fi
[ "$fail" -eq 0 ]
