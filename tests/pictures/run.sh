#!/usr/bin/env bash
# Picture tests: types each NAME.keys into a fresh interpreter in batch mode with --png and
# compares the picture written at the session's end with NAME.png pixel by pixel. A new or
# changed golden is made the same way (basic -i batch --keys NAME.keys --png NAME.png) and
# looked at before it is committed. Usage: run.sh BASIC PNG_COMPARE [DIR].
set -u
basic=$(realpath "$1")
compare=$(realpath "$2")
root=$(realpath "${3:-$(dirname "$0")}")
pass=0; fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while IFS= read -r keys; do
  case=${keys%.keys}
  name=${case#"$root"/}
  rm -rf "$work/drive" && mkdir -p "$work/drive"
  if ! (cd "$work/drive" && timeout 20 "$basic" -i batch --keys "$keys" --lpt "$work/LPT1.OUT" \
        --png "$work/picture.png" >"$work/out" 2>"$work/err" </dev/null); then
    echo "FAIL $name: the session failed"; cat "$work/err"; fail=$((fail+1)); continue
  fi
  if ! "$compare" "$case.png" "$work/picture.png" >"$work/diff" 2>&1; then
    echo "FAIL $name: picture differs"; cat "$work/diff"; fail=$((fail+1)); continue
  fi
  pass=$((pass+1))
done < <(find "$root" -name '*.keys' | sort)
echo "pictures: $pass passed, $fail failed"
[ $((pass + fail)) -gt 0 ] && [ "$fail" -eq 0 ]
