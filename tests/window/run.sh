#!/usr/bin/env bash
# Drives the window front-end (basic -i window, which starts basic-window) under Xvfb with
# xdotool: a typed program that prints and draws, the window's dump compared pixel by pixel with
# the picture the screenshot key (F12) saved and with the --png picture, the cursor drawn where
# the prompt is, a listed line changed with the arrow keys in the screen editor and run, and the
# files of a program closed (their records and end marker written) when the window is closed and
# when the session gets SIGTERM; the bell's tone, the default choice of front-end, and the
# terminal's F12 picture.
# Skipped (77) only when Xvfb cannot start.
# Usage: run.sh BASIC WINDOW_COMPARE WINDOW_CLOSE
set -u
basic=$(realpath "$1")
compare=$(realpath "$2")
close_window=$(realpath "$3")
work=$(mktemp -d)
failures=0
xvfb_pid=""
basic_pid=""
socket=""

cleanup() {
  [ -n "$socket" ] && tmux -L "$socket" kill-server >/dev/null 2>&1
  [ -n "$basic_pid" ] && kill "$basic_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A wrong exit status, with what the session wrote on stderr.
check_status() {
  [ "$status" = "$2" ] && return
  fail "$1: exit status $status, not $2"; sed 's/^/  | /' "$work/err" | head -40
}

for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    [ "$tool" = Xvfb ] && { echo "window check skipped: Xvfb is not installed"; exit 77; }
    echo "FAIL: $tool is not installed (make test installs it)"; exit 1
  fi
done

# Xvfb picks a free display itself and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 2000x1400x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "window check skipped: Xvfb cannot start"; sed 's/^/  | /' "$work/xvfb.log"
  exit 77
fi
export DISPLAY=":$(head -1 "$work/display")"
# In the sanitizer build the display libraries leave a few small blocks behind at exit, from
# code the leak checker cannot name (no frame pointers, modules already unloaded), so leaks are
# not looked for here; the other checks keep looking for the interpreter's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

mkdir "$work/drive"
window=""
# Starts the interpreter in a window with the given options and waits for the window.
start() {
  (cd "$work/drive" && exec "$basic" -i window --lpt "$work/drive/LPT1.OUT" "$@" \
     </dev/null >"$work/out" 2>"$work/err") &
  basic_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^basic$' | head -1)
  if [ -z "$window" ]; then
    fail "no window opened"; sed 's/^/  | /' "$work/err"; exit 1
  fi
  xdotool windowfocus --sync "$window"
  sleep 0.3
}
# Keys go as real key events (XTEST) to the window, which has the focus.
type_line() { xdotool type --delay 15 "$1"; xdotool key Return; }
key() { xdotool key --delay 30 "$@"; }
# Waits up to 10 s for the session to end; its status in $status.
wait_end() {
  status=timeout
  for _ in $(seq 100); do
    if ! kill -0 "$basic_pid" 2>/dev/null; then wait "$basic_pid"; status=$?; basic_pid=""; return; fi
    sleep 0.1
  done
  fail "$1: the session did not end"
}
# Presses F12 and waits for the picture it saves as $1 in the drive's directory.
screenshot() {
  key F12
  for _ in $(seq 50); do [ -s "$work/drive/$1" ] && return 0; sleep 0.1; done
  fail "F12 saved no $1"; return 1
}
dump() { xwd -silent -id "$window" -out "$work/$1"; }
compare() {
  if ! "$compare" "$@" >"$work/diff" 2>&1; then
    fail "the window differs from ${1##*/}"; sed 's/^/  | /' "$work/diff" | head -15
    return 1
  fi
}

# A program that prints and draws, its cursor hidden, shown while it runs; then at the prompt
# the window shows the picture and the cursor.
start
type_line '10 CLS:LOCATE 1,1,0:COLOR 6:PRINT "HI":LINE (0,50)-(639,150),4,BF'
type_line '20 CIRCLE (320,100),90:PSET (0,199),7:PSET (639,0),5'
type_line '30 GOTO 30'
type_line 'RUN'
sleep 1
dump running.xwd
screenshot basic-001.png && compare "$work/drive/basic-001.png" "$work/running.xwd"
key End
sleep 0.5
dump prompt.xwd
if screenshot basic-002.png && compare "$work/drive/basic-002.png" "$work/prompt.xwd" --cursor; then
  grep -q "cursor at row 6 column 2" "$work/diff" ||
    fail "the cursor is not after the prompt: $(tail -1 "$work/diff")"
fi

# Resized larger, the picture is shown at twice the size, centred on black.
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1400 900
sleep 0.5
dump large.xwd
compare "$work/drive/basic-002.png" "$work/large.xwd" --cursor &&
  { grep -q "scale 2, picture at (60,50)" "$work/diff" ||
      fail "not twice the size, centred, after resizing: $(head -1 "$work/diff")"; }

# The screen editor: LIST, up to line 10, change ONE to SIX where it stands, Enter, Break; RUN
# prints the changed line; SAVE writes it.
type_line 'NEW'
type_line '10 LPRINT "ONE"'
type_line '20 LPRINT "TWO"'
type_line 'LIST'
key Up Up Up Up
key Right Right Right Right Right Right Right Right Right Right Right
xdotool type 'SIX'
key Return End
type_line 'RUN'
type_line 'SAVE "EDITED",A'
type_line 'SYSTEM'
wait_end "SYSTEM"
check_status SYSTEM 0
[ "$(cat "$work/drive/LPT1.OUT" 2>/dev/null)" = $'SIX\r\nTWO\r' ] ||
  fail "the edited program printed: $(od -c "$work/drive/LPT1.OUT" 2>&1 | head -3)"
[ "$(tr -d '\r\032\000' <"$work/drive/EDITED.BAS" 2>/dev/null)" = $'10 LPRINT "SIX"\n20 LPRINT "TWO"' ] ||
  fail "the saved program: $(cat -v "$work/drive/EDITED.BAS" 2>&1)"

# Closing the window ends the session as SYSTEM does: the file written so far is closed, and
# the --png picture is what the window showed.
rm -f "$work/drive/"*
start --png "$work/closed.png"
type_line '10 OPEN "O",#1,"CLOSED.DAT":PRINT #1,"RECORD":LOCATE 1,1,0'
type_line '20 CLS:LINE (100,20)-(300,120),2,B:PAINT (200,70),1,2:PRINT "OPEN"'
type_line '30 GOTO 30'
type_line 'RUN'
sleep 1
dump closing.xwd
"$close_window" "$window" || fail "cannot send the close message"
wait_end "window close"
check_status "window close" 0
compare "$work/closed.png" "$work/closing.xwd"
expected_file=$(printf 'RECORD\r\n\032' | od -An -c)
[ "$(head -c 9 "$work/drive/CLOSED.DAT" 2>/dev/null | od -An -c)" = "$expected_file" ] ||
  fail "window close: the file holds $(od -c "$work/drive/CLOSED.DAT" 2>&1 | head -3)"
[ "$(stat -c %s "$work/drive/CLOSED.DAT" 2>/dev/null)" = 128 ] || fail "window close: no whole record"

# SIGTERM closes the files the same way, then the process dies of the signal.
rm -f "$work/drive/"*
start
type_line '10 OPEN "O",#1,"KILLED.DAT":PRINT #1,"RECORD"'
type_line '20 GOTO 20'
type_line 'RUN'
sleep 0.5
kill -TERM "$basic_pid"
wait_end "SIGTERM"
check_status SIGTERM 143
[ "$(head -c 9 "$work/drive/KILLED.DAT" 2>/dev/null | od -An -c)" = "$expected_file" ] ||
  fail "SIGTERM: the file holds $(od -c "$work/drive/KILLED.DAT" 2>&1 | head -3)"

# The bell is a tone: through SDL's disk audio driver, which writes the samples to a file, the
# square wave of +-6000 is there after a bell, and only then.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/bell.raw" start
type_line 'PRINT "QUIET"'
sleep 0.5
tone_samples() { od -An -v -tx2 "$work/bell.raw" 2>/dev/null | tr -s ' ' '\n' | grep -c '^1770$'; }
[ "$(tone_samples)" = 0 ] || fail "a tone before any bell"
type_line 'PRINT CHR$(7);"RANG"'
sleep 0.5
type_line 'SYSTEM'
wait_end "SYSTEM after the bell"
[ "$(tone_samples)" -gt 500 ] || fail "no tone after the bell ($(tone_samples) samples)"

# Without a display, -i window is refused with one line naming the other front-ends.
env -u DISPLAY -u WAYLAND_DISPLAY "$basic" -i window </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 2 ] || fail "-i window without a display: exit status $status, not 2"
[ "$(wc -l <"$work/err")" = 1 ] && grep -q -- "-i terminal" "$work/err" ||
  fail "-i window without a display: $(cat "$work/err")"

# basic without basic-window beside it refuses -i window.
mkdir "$work/alone" && cp "$basic" "$work/alone/basic"
"$work/alone/basic" -i window </dev/null >"$work/out" 2>"$work/err"
status=$?
check_status "-i window without basic-window" 2
grep -q "basic-window" "$work/err" || fail "-i window without basic-window: $(cat "$work/err")"

# The default front-end: the window on a terminal with a display, the terminal without one (its
# F12 picture in blocks checked on the way), and batch when standard input and output are no
# terminals.
echo 'PRINT 1+2' | "$basic" 2>&1 | grep -qx ' 3' || fail "no batch front-end with a display"
if ! command -v tmux >/dev/null 2>&1; then
  fail "tmux is not installed (make test installs it): the default front-end is not checked"
else
  socket="basic-window-check-$$"
  pane() { tmux -L "$socket" capture-pane -p -t check 2>/dev/null; }
  tmux -u -L "$socket" new-session -d -x 80 -y 25 -s check \
    "cd '$work/drive' && env TERM=xterm LC_ALL=C.UTF-8 '$basic'; echo EXITED:\$?; sleep 30"
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^basic$' | head -1)
  if [ -z "$window" ]; then
    fail "no window by default on a terminal with a display"; pane | sed 's/^/  | /'
  else
    "$close_window" "$window"
    for _ in $(seq 50); do pane | grep -q EXITED: && break; sleep 0.1; done
    pane | grep -q '^EXITED:0' || fail "the default window did not end at its close: $(pane)"
  fi
  tmux -L "$socket" kill-server >/dev/null 2>&1
  # A fresh server: the one just killed may still be on its way out.
  socket="$socket-2"
  tmux -u -L "$socket" new-session -d -x 80 -y 25 -s check \
    "cd '$work/drive' && env -u DISPLAY TERM=xterm LC_ALL=C.UTF-8 '$basic'; echo EXITED:\$?; sleep 30"
  for _ in $(seq 50); do pane | grep -q '^Ready' && break; sleep 0.1; done
  pane | grep -q '^Ready' || fail "no terminal front-end by default without a display: $(pane)"
  # The terminal cannot show pixels: F12 shows the picture in blocks until a key.
  tmux -L "$socket" send-keys -t check 'LINE (0,0)-(639,199),4,BF' Enter
  sleep 0.3
  tmux -L "$socket" send-keys -t check F12
  for _ in $(seq 50); do [ "$(pane | grep -c '^\(▀\)\{80\}$')" = 25 ] && break; sleep 0.1; done
  [ "$(pane | grep -c '^\(▀\)\{80\}$')" = 25 ] || fail "F12 in the terminal: $(pane | head -3)"
  tmux -L "$socket" send-keys -t check x
  for _ in $(seq 50); do pane | grep -q '^Ready' && break; sleep 0.1; done
  pane | grep -q '^Ready' || fail "the text is not back after F12 and a key: $(pane | head -3)"
  tmux -L "$socket" send-keys -t check SYSTEM Enter
  for _ in $(seq 50); do pane | grep -q EXITED: && break; sleep 0.1; done
  pane | grep -q '^EXITED:0' || fail "the default terminal did not end at SYSTEM: $(pane)"
  tmux -L "$socket" kill-server >/dev/null 2>&1
fi

if [ "$failures" -gt 0 ]; then
  echo "window check: $failures failed"
  exit 1
fi
echo "window check passed"
