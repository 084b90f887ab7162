#!/usr/bin/env bash
# Drives the terminal front-end in a detached tmux pane: typed lines, a function key, Ctrl-C
# stopping a program, a listed line edited in place, the colours (also after attributes change),
# 50 pasted lines of which none is lost, the 25-row screen on 24 rows, the message of a
# too-small terminal, the refusal of terminals that cannot show the screen, the terminal given
# back (cooked mode, echo) after SYSTEM and after a fatal signal, a file being written left on
# disk as CLOSE leaves it by SIGTERM, SIGHUP and SIGINT; with PNG_COMPARE, the
# --png picture a drawing leaves at SYSTEM, the same as the batch front-end's for the same keys.
# Skipped (77) without tmux. Usage: run.sh BASIC [PNG_COMPARE]
set -u
if ! command -v tmux >/dev/null 2>&1; then
  echo "terminal check skipped: tmux is not installed"
  exit 77
fi
basic=$(realpath "$1")
compare=${2:+$(realpath "$2")}
extra_args=""  # more interpreter options for the next start
work=$(mktemp -d)
base="basic-terminal-check-$$"
socket="$base-0"
starts=0
export TERM=${TERM:-xterm-256color}
[ "$TERM" = dumb ] && export TERM=xterm-256color
failures=0

cleanup() {
  for ((i = 1; i <= starts; i++)); do tmux -L "$base-$i" kill-server >/dev/null 2>&1; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the interpreter in a fresh pane of WIDTH x HEIGHT (with the environment words after
# them, such as TERM=dumb or -u TERM); when it ends, the pane shows its exit status and which of
# the terminal modes are back on.
start() {
  local environment="${*:3}"
  tmux -L "$socket" kill-server >/dev/null 2>&1
  starts=$((starts + 1))
  socket="$base-$starts"
  rm -f "$work/pid"
  tmux -L "$socket" new-session -d -x "$1" -y "$2" -s check \
    "cd '$work' && sh -c 'echo \$\$ >pid; exec env $environment \"$basic\" -i terminal $extra_args'; \
     echo EXITED:\$?; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo -e isig | tr '\n' ' '; \
     echo; sleep 60"
}
screen() { tmux -L "$socket" capture-pane -p -t check 2>/dev/null; }
keys() { tmux -L "$socket" send-keys -t check "$@"; }
# Whether the pane reports canonical input, echo and signal keys on again.
restored() {
  local modes
  modes=$(screen | grep -A1 '^EXITED:' | tail -1)
  for mode in icanon echo isig; do
    [[ " $modes " == *" $mode "* ]] || return 1
  done
}
# Waits up to 10 s for PATTERN (extended regular expression) on the screen.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -Eq -- "$1" && return 0
    sleep 0.1
  done
  fail "$2 (no '$1' on the screen)"
  screen | sed 's/^/  | /'
  return 1
}

start 80 25
wait_for '^Ready' "banner and Ready"
keys 'PRINT 1+2' Enter
wait_for '^ 3$' "a typed line runs"
keys '10 GOTO 10' Enter 'RUN' Enter
sleep 0.5
keys C-c
wait_for '^Break in 10' "Ctrl-C stops a running program"
# F1 types CLS and Enter: the screen is cleared, only the new Ready remains.
keys F1
sleep 0.5
wait_for '^Ready' "Ready after F1"
screen | grep -q 'PRINT 1+2' && fail "F1 did not clear the screen"
# The default attribute is colour 2 on 0: green on black.
colours() { tmux -L "$socket" capture-pane -p -e -t check 2>/dev/null | head -1; }
colours | grep -q $'\e\\[[0-9;]*32[;m]' || fail "no green text in the pane"
# Attribute 14h (red on blue) poked into the cells of row 1 shows in those colours.
keys 'DEF SEG=&H40:FOR I=0 TO 9:POKE &H101+2*I,&H14:NEXT' Enter
wait_for '^>DEF SEG' "the POKE line is typed"
sleep 0.3
colours | grep -q $'\e\\[[0-9;]*31[;m]' || fail "no red text after the attribute change"
colours | grep -q $'\e\\[[0-9;]*44[;m]' || fail "no blue background after the attribute change"
keys 'SYSTEM' Enter
wait_for '^EXITED:0' "SYSTEM ends the session with status 0"
restored || fail "terminal modes not restored after SYSTEM"

start 80 25
wait_for '^Ready' "second start"
kill -TERM "$(cat "$work/pid")"
wait_for '^EXITED:143' "SIGTERM ends the interpreter"
restored || fail "terminal modes not restored after SIGTERM"

# 50 lines pasted at once, with commands among them that empty the keyboard buffer (NEW,
# KEY LIST, RUN): every key reaches the line it was typed for, so the sum comes out right.
{
  echo NEW
  echo "10 S=0"
  for i in $(seq 44); do echo "$((10 + 10 * i)) S=S+$i"; done
  echo "KEY LIST"
  echo '460 PRINT "SUM";S'
  echo RUN
  echo 'PRINT "AFTER"'
} >"$work/paste"
start 80 25
wait_for '^Ready' "start for the paste"
tmux -L "$socket" load-buffer "$work/paste"
tmux -L "$socket" paste-buffer -t check
wait_for '^AFTER$' "the last pasted line runs"
screen | grep -qx 'SUM 990' || { fail "a pasted key was lost (no 'SUM 990')"; screen | sed 's/^/  | /'; }
# Keys typed while a program runs wait for the next read; End (Break) stops the program at once.
keys 'NEW' Enter '10 GOTO 10' Enter 'RUN' Enter
sleep 0.5
keys 'PRINT 5*5'
sleep 0.3
keys End
wait_for '^Break in 10' "End stops a program with keys typed ahead"
keys Enter
wait_for '^ 25$' "the line typed while the program ran is read after the Break"

# On 80 x 24 the screen shows rows 1..24 with a mark for the hidden row 25 below; when the
# cursor reaches row 25 the view shows rows 2..25 with the mark for row 1 above.
start 80 24
wait_for 'Bytes free' "an 80 x 24 terminal shows the screen"
screen | head -2 | tail -1 | grep -q '^BASIC' || fail "80 x 24: row 2 of the screen is not on row 2"
screen | tail -1 | grep -q '↓$' || fail "80 x 24: no mark of the hidden row 25"
keys 'CLS:FOR I=1 TO 30:PRINT I:NEXT' Enter
wait_for '^ 30$' "80 x 24: the loop's output"
screen | tail -1 | grep -qx '>' || fail "80 x 24: the cursor's row 25 is not in view"
screen | head -1 | grep -q '^ 10 *↑$' || { fail "80 x 24: rows 2..25 not shown with the mark"; screen | sed 's/^/  | /'; }
keys 'CLS' Enter
wait_for '^Ready *$' "80 x 24: Ready after CLS"
screen | head -1 | grep -q '↑' && fail "80 x 24: the view did not come back to row 1"

# The screen editor: a listed line changed in place with the arrow keys, stored when the cursor
# leaves it; End (Break) returns to the prompt and the changed program runs.
start 80 25
wait_for '^Ready' "start for the screen editor"
keys '10 PRINT "ONE"' Enter 'LIST' Enter
wait_for '^10 PRINT "ONE"' "the program is listed"
keys Up Up Up Right Right Right Right Right Right Right Right Right Right W O N Down Down Down End
wait_for '^10 PRINT "WON"' "the listed line is changed on the screen"
keys 'RUN' Enter
wait_for '^WON$' "the program changed in the editor runs"
keys 'LIST' Enter
wait_for '^10 PRINT "WON"$' "the changed line is in the program"

start 60 20
wait_for 'needs a terminal of at least 80 x 24' "a small terminal gets a message"
tmux -L "$socket" resize-window -t check -x 80 -y 25 >/dev/null 2>&1
wait_for '^Ready' "the screen appears once the terminal is large enough"

# Terminals that cannot show the screen are refused with one line that names the batch mode.
for environment in "TERM=dumb" "-u TERM" "TERM=no-such-terminal"; do
  start 80 25 "$environment"
  wait_for '^EXITED:' "$environment: the interpreter ends"
  screen | grep -q '^EXITED:2' || { fail "$environment: exit status not 2"; screen | sed 's/^/  | /'; }
  [ "$(screen | grep -c 'use -i batch')" -eq 1 ] || fail "$environment: no one-line message naming -i batch"
done

# A program writing a file with PRINT # when the session is killed by its process id: the file
# on disk ends as CLOSE leaves it, with the last line written whole, the end marker 1Ah and the
# rest of its 128-byte record.
for case in "TERM 143" "HUP 129" "INT 130"; do
  read -r signal want <<<"$case"
  start 80 25
  wait_for '^Ready' "start for SIG$signal while writing"
  rm -f "$work/KILL.DAT"
  keys '10 OPEN "O",#1,"KILL.DAT"' Enter '20 N=N+1:PRINT #1,N:FOR D=1 TO 100:X=SIN(D):NEXT:GOTO 20' Enter
  keys 'RUN' Enter
  for _ in $(seq 100); do [ -s "$work/KILL.DAT" ] && break; sleep 0.1; done
  sleep 0.3
  kill -s "$signal" "$(cat "$work/pid")"
  wait_for "^EXITED:$want" "SIG$signal while writing ends the interpreter"
  file="$work/KILL.DAT"
  size=$(stat -c %s "$file" 2>/dev/null || echo 0)
  marker=$(grep -obUaP '\x1a' "$file" | head -1 | cut -d: -f1)
  if [ "$size" -eq 0 ] || [ $((size % 128)) -ne 0 ] || [ -z "$marker" ]; then
    fail "SIG$signal while writing: $size bytes, not whole records ending in the marker"
    continue
  fi
  lines=$(head -c "$marker" "$file" | tr -cd '\n' | wc -c)
  [ $((size - marker)) -le 128 ] || fail "SIG$signal while writing: the marker is not in the last record"
  for ((i = 1; i <= lines; i++)); do printf ' %d \r\n' "$i"; done >"$work/want"
  head -c "$marker" "$file" | cmp -s - "$work/want" ||
    fail "SIG$signal while writing: the data before the marker is not lines 1..$lines whole"
  [ "$lines" -gt 30 ] || fail "SIG$signal while writing: only $lines lines written"
done

if [ -n "$compare" ]; then
  picture_keys=('LINE (0,0)-(639,199),4,BF' 'CIRCLE (320,100),60,,,,6' 'SYSTEM')
  extra_args="--png $work/terminal.png"
  start 80 25
  extra_args=""
  wait_for '^Ready' "the picture session starts"
  for line in "${picture_keys[@]}"; do
    keys "$line" Enter
    sleep 0.3
  done
  wait_for '^EXITED:0' "the picture session ends with status 0"
  printf '%s\n' "${picture_keys[@]}" >"$work/picture.keys"
  (cd "$work" && "$basic" -i batch --keys picture.keys --png batch.png >/dev/null 2>&1)
  "$compare" "$work/batch.png" "$work/terminal.png" >"$work/picture.diff" 2>&1 ||
    { fail "the terminal's --png picture differs from the batch one"; cat "$work/picture.diff"; }
fi

if [ "$failures" -ne 0 ]; then
  echo "terminal check: $failures failed"
  exit 1
fi
echo "terminal check: passed"
