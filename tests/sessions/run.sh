#!/usr/bin/env bash
# Session runner: types each NAME.keys into a fresh interpreter in batch mode and compares the
# screen transcript with NAME.out. Optional NAME.args holds extra command-line words (one line),
# NAME.status the expected exit status (default 0). A session that hangs is stopped after 20 s.
set -u
basic=$(realpath "$1")
root=$(realpath "$2")
pass=0; fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while IFS= read -r keys; do
  case=${keys%.keys}
  name=${case#"$root"/}
  args=()
  [ -f "$case.args" ] && read -r -a args <"$case.args"
  want_status=0
  [ -f "$case.status" ] && want_status=$(cat "$case.status")
  rm -rf "$work/drive" && mkdir -p "$work/drive"
  [ -d "$case.files" ] && cp -r "$case.files/." "$work/drive/"
  (cd "$work/drive" && timeout 20 "$basic" -i batch --keys "$keys" --lpt "$work/drive/LPT1.OUT" \
      "${args[@]}" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $name: exit status $status, expected $want_status"; cat "$work/err"; fail=$((fail+1)); continue
  fi
  if ! diff -u "$case.out" "$work/out" >"$work/diff"; then
    echo "FAIL $name: transcript differs"; head -40 "$work/diff"; fail=$((fail+1)); continue
  fi
  if [ -f "$case.lpt" ] && ! diff -u "$case.lpt" "$work/drive/LPT1.OUT" >"$work/diff"; then
    echo "FAIL $name: printer output differs"; head -40 "$work/diff"; fail=$((fail+1)); continue
  fi
  pass=$((pass+1))
done < <(find "$root" -name '*.keys' | sort)
echo "sessions: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
