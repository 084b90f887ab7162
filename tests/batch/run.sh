#!/usr/bin/env bash
# The batch front-end as a script sees it from outside: the transcript goes out while a program
# runs and when the session is killed (SIGINT ends it as SYSTEM would, status 130; SIGTERM and
# SIGHUP kill it after the transcript is out), and output, printer and key files that cannot be
# used are one line on stderr and a non-zero status. Usage: run.sh BASIC
set -u
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m
basic=$(realpath "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 10 s for the file to hold a line matching PATTERN.
wait_for_line() {
  for _ in $(seq 100); do
    grep -Eq -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

program='10 LPRINT "PAPER"
20 PRINT "HI"
30 GOTO 30
RUN
'

# Started in the background, the running program's output shows while it runs; the signal then
# ends the session with the transcript and the printer file complete.
for case in "INT 130" "TERM 143" "HUP 129"; do
  read -r signal want <<<"$case"
  rm -f out lpt
  printf '%s' "$program" | "$basic" -i batch -q --lpt lpt >out 2>err &
  pid=$!
  wait_for_line out '^HI$' || fail "SIG$signal: HI not written while the program runs"
  kill -s "$signal" "$pid"
  { wait "$pid"; } 2>/dev/null
  status=$?
  [ "$status" -eq "$want" ] || fail "SIG$signal: exit status $status, expected $want"
  grep -qx '>RUN' out || fail "SIG$signal: '>RUN' missing from the transcript"
  printf 'PAPER\r\n' | cmp -s - lpt || fail "SIG$signal: printer file not written out"
  [ -s err ] && fail "SIG$signal: unexpected stderr: $(cat err)"
done

# A session waiting for a key on a silent standard input: the prompt is out, SIGINT ends it.
rm -f out
sleep 30 | "$basic" -i batch >out 2>err &
sleep 0.2
pid=$(pgrep -P $$ -x basic | head -1)
wait_for_line out '^Ready$' || fail "waiting read: Ready not written before the wait"
[ -n "$pid" ] && kill -INT "$pid"
for _ in $(seq 100); do [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "waiting read: SIGINT did not end the session"
grep -q 'Bytes free' out || fail "waiting read: banner missing"

# Lines typed without end at the prompt run no statement: SIGINT still ends the session.
yes '10 REM X' | "$basic" -i batch >out 2>err &
pid=$!
wait_for_line out '^>10 REM X$' || fail "endless typing: nothing written"
kill -INT "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "endless typing: SIGINT did not end the session"
  kill -KILL "$pid"
fi
{ wait "$pid"; } 2>/dev/null
status=$?
[ "$status" -eq 130 ] || fail "endless typing: exit status $status, expected 130"

# Exit status and stderr of a case: run.sh checks one line on stderr and the status.
expect() { # want-status want-stderr-pattern description -- command...
  local want=$1 pattern=$2 what=$3
  shift 4
  "$@" >/dev/null 2>err </dev/null
  local status=$?
  [ "$status" -eq "$want" ] || fail "$what: exit status $status, expected $want"
  [ "$(wc -l <err)" -eq 1 ] || fail "$what: expected one line on stderr, got: $(cat err)"
  grep -Eq -- "$pattern" err || fail "$what: stderr '$(cat err)' does not match '$pattern'"
}
mkdir keysdir
expect 3 'cannot write the transcript: No space left' "stdout /dev/full" -- \
  sh -c 'exec "$0" -i batch </dev/null >/dev/full' "$basic"
expect 3 'cannot write the transcript: Bad file descriptor' "stdout closed" -- \
  sh -c 'exec "$0" -i batch </dev/null >&-' "$basic"
expect 3 'cannot write the printer file /dev/full' "--lpt /dev/full" -- \
  sh -c 'echo "LPRINT 1" | exec "$0" -i batch --lpt /dev/full' "$basic"
expect 2 'cannot open the printer file nodir/x' "--lpt in a missing directory" -- \
  "$basic" -i batch --lpt nodir/x
expect 2 'cannot read the key script keysdir: Is a directory' "--keys of a directory" -- \
  "$basic" -i batch --keys keysdir
expect 2 'cannot read the key script \(standard input\): Is a directory' "--keys - of a directory" -- \
  sh -c 'exec "$0" -i batch --keys - <keysdir' "$basic"
expect 2 'cannot read the keys from standard input: Is a directory' "standard input a directory" -- \
  sh -c 'exec "$0" -i batch <keysdir' "$basic"
expect 2 'cannot read the keys from standard input: Bad file descriptor' "standard input closed" -- \
  sh -c 'exec "$0" -i batch <&-' "$basic"
[ -e nodir ] && fail "a missing printer directory was created"

# A program named by an absolute host path runs (it is no DOS switch); a directory is refused.
mkdir -p progdir
printf '10 PRINT "ABSOLUTE"\r\n' >progdir/abs.bas
out=$("$basic" -i batch -q "$work/progdir/abs.bas" </dev/null 2>err)
status=$?
[ "$status" -eq 0 ] || fail "absolute program path: exit status $status, expected 0"
[ "$out" = "ABSOLUTE" ] || fail "absolute program path: output '$out', expected ABSOLUTE"
[ -s err ] && fail "absolute program path: unexpected stderr: $(cat err)"
expect 2 "program file '$work/progdir' is a directory" "program path of a directory" -- \
  "$basic" -i batch -q "$work/progdir"

# basic --convert writes exactly what SAVE writes in each form, from any form: the programs
# saved by a session are the goldens. A refused program (damaged, protected) leaves an
# existing output as it was and no scratch directory behind.
mkdir -p convert && cd convert || exit 1
printf '%s\n' '10 REM convert me' '20 DEFINT I:DIM A$(3)' '30 FOR I=1 TO 3:A$(I)=STRING$(I,"*"):NEXT' \
  '40 PRINT USING "##.#";3.14159#;:IF A$(2)<>"**" THEN 40 ELSE PRINT 1E+20' \
  'SAVE "T"' 'SAVE "A",A' 'SAVE "P",Q' 'SYSTEM' | "$basic" -i batch >/dev/null 2>&1
for golden in T.BAS A.BAS P.BAS; do [ -s "$golden" ] || fail "convert: $golden not saved"; done
for case in "A.BAS tokenized T.BAS" "T.BAS tokenized T.BAS" "A.BAS ascii A.BAS" \
  "T.BAS ascii A.BAS" "A.BAS protected P.BAS" "T.BAS protected P.BAS"; do
  read -r in form golden <<<"$case"
  rm -f "out file.bas"
  "$basic" --convert "$form" "$in" "out file.bas" 2>err
  status=$?
  [ "$status" -eq 0 ] || fail "convert $in to $form: status $status, stderr $(cat err)"
  cmp -s "out file.bas" "$golden" || fail "convert $in to $form: not the bytes of $golden"
done
printf 'KEEP' >kept.bas
# A damaged file is refused with the byte that is wrong, its offset and why.
damage() { # file offset byte: a copy of T.BAS with one byte changed
  cp T.BAS "$1" && printf "\\x$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
head -c 40 T.BAS >damaged.bas
damage length.bas 5 09
damage end.bas 18 41
printf '10 PRINT 1\r\nPRINT 2\r\n\x1a' >unnumbered.bas
for case in \
  "damaged.bas|byte 40: the file ends inside line 30" \
  "length.bas|byte 5 (09h): line 10 has the length 2317, not 1 to 508" \
  "end.bas|byte 18 (41h): line 10 does not end with 0Dh" \
  "unnumbered.bas|byte 12 (50h): a line that begins without its number"; do
  file=${case%%|*}
  "$basic" --convert ascii "$file" kept.bas 2>err
  status=$?
  [ "$status" -eq 1 ] || fail "convert $file: status $status, expected 1"
  [ "$(cat err)" = "basic: $file: Bad file data at ${case#*|}" ] ||
    fail "convert $file: stderr '$(cat err)', expected 'Bad file data at ${case#*|}'"
done
expect 1 'kept.bas: Illegal function call \(P.BAS is protected\)' "convert a protected file" -- \
  "$basic" --convert ascii P.BAS kept.bas
expect 2 'cannot read missing.bas' "convert a missing file" -- \
  "$basic" --convert tokenized missing.bas kept.bas
expect 2 "unknown program form 'text'" "convert to an unknown form" -- \
  "$basic" --convert text A.BAS kept.bas
[ "$(cat kept.bas)" = KEEP ] || fail "convert: a refused conversion changed the output file"
ls -A | grep -q basic-convert && fail "convert: a scratch directory was left behind"
cd "$work" || exit 1

if [ "$failures" -ne 0 ]; then
  echo "batch check: $failures failed"
  exit 1
fi
echo "batch check: passed"
