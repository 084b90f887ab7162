#!/usr/bin/env bash
# What `make test` runs once its builds are done: ctest in the build, in the build without the
# acceleration component, in the build that checks every compiled form against the plain path
# and in the sanitizer build, then each fuzz target for a bounded time.
# Goes on past a failure and ends with one line, "N passed, N failed", over everything it ran
# (each ctest test and each fuzz target).
# Usage: run_all.sh [--fuzz-only] JOBS FUZZ_SECONDS (from the repository's top directory).
set -u
fuzz_only=false
if [ "${1:-}" = --fuzz-only ]; then fuzz_only=true; shift; fi
jobs=${1:-8}
fuzz_seconds=${2:-20}
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# One ctest run, its output shown as it comes; its counts are added from its closing line.
run_ctest() {
  echo "== ctest in $1"
  ctest --test-dir "$1" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  local counts
  counts=$(sed -nE 's/.* ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$log" | tail -1)
  if [ -z "$counts" ]; then
    echo "== ctest in $1 gave no count"
    failed=$((failed + 1))
    return
  fi
  read -r f total <<<"$counts"
  passed=$((passed + total - f))
  failed=$((failed + f))
}

# Each fuzz target, with its dictionary and seeds, on a corpus kept in the build directory.
run_fuzz() {
  for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    local name extra=()
    name=$(basename "$target")
    [ -f "tests/fuzz/$name.dict" ] && extra+=("-dict=tests/fuzz/$name.dict")
    mkdir -p "build-fuzz/corpus/$name"
    local corpora=("build-fuzz/corpus/$name")
    [ -d "tests/fuzz/seeds/$name" ] && corpora+=("tests/fuzz/seeds/$name")
    echo "== fuzzing $name for ${fuzz_seconds}s"
    if "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 "${extra[@]}" "${corpora[@]}" 2>"build-fuzz/$name.log"; then
      passed=$((passed + 1))
    else
      echo "== $name failed:"
      tail -50 "build-fuzz/$name.log"
      failed=$((failed + 1))
    fi
  done
}

if ! $fuzz_only; then
  run_ctest build
  run_ctest build-plain
  run_ctest build-check
  run_ctest build-asan
fi
run_fuzz
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
