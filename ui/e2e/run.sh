#!/bin/bash
# Usage: run.sh PROGRAM [SCREENSHOT.png]
# Starts the real program in a private X server, pastes a mixed text into it, presses
# "Заменить кириллицу на латиницу", and checks from outside what a user would see: the text
# exchanged, and red pixels in the editor only after the command.
set -euo pipefail

program="$1"
screenshot="${2:-}"  # where to keep a picture of the window after the command, if anywhere
source "$(dirname "$0")/lib.sh"

# Without a display, or with one that cannot be reached: one clear line and a failure code.
expect_one_line_failure() {
  local what="$1" pattern="$2" output status=0
  shift 2
  output="$("$@" 2>&1)" || status=$?
  [ "$status" -eq 1 ] || fail "$what: exit code $status, not 1"
  [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "$what: said more than one line: $output"
  [[ "$output" == *"$pattern"* ]] || fail "$what: said '$output'"
}
# Arguments are for the command line, and no window opens for them.
[ "$("$program" --version)" = "lookalike 1.0.0" ] || fail "--version says '$("$program" --version)'"
# Read whole: a reader that stops early would cut the help off, which the program reports.
help="$(LC_ALL=ru_RU.UTF-8 "$program" --help)"
[[ "$help" == "Использование: lookalike"* ]] || fail "--help gives no usage line"
status=0
usage="$(env -u DISPLAY "$program" --frobnicate 2>&1 >/dev/null)" || status=$?
[ "$status" -eq 2 ] || fail "an unknown argument gives exit code $status, not 2"
[[ "$usage" == "lookalike: "* ]] || fail "an unknown argument gives '$usage'"

expect_one_line_failure "no display" "no display to open a window on" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
expect_one_line_failure "unreachable display" "cannot open a window" \
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:7777 "$program"

start_window "$program"
[ "$WIDTH" -eq 581 ] && [ "$MENU_BAR" -ge 15 ] && [ "$MENU_BAR" -le 40 ] ||
  fail "window is ${WIDTH}x$((HEIGHT + MENU_BAR)), not a 581x492 client area below a menu bar"

red_pixels() {
  import -window root -crop "581x416+$X+$Y" +repage "$work/editor.png"
  convert "$work/editor.png" -fx 'r>0.8 && g<0.25 && b<0.25 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

set_clipboard() {
  printf "%s" "$1" >"$work/clipboard.txt"
  clipboard_from "$work/clipboard.txt"
}

clipboard_text() { xclip -o -selection clipboard; }

# Paste into the editor, focused by a click as a user would.
set_clipboard $'Мама мыла раму\nHello'
xdotool mousemove $((X + 200)) $((Y + 200)) click 1
xdotool key --clearmodifiers ctrl+v
sleep 0.3
[ "$(red_pixels)" -eq 0 ] || fail "red pixels before any command"

# "Заменить кириллицу на латиницу": the first button of the strip.
xdotool mousemove $((X + 4 + 92)) $((Y + 416 + 42 + 12)) click 1
sleep 0.5
if [ -n "$screenshot" ]; then
  import -window root -crop "581x492+$X+$Y" +repage "$screenshot"
fi
red="$(red_pixels)"
[ "$red" -gt 50 ] || fail "only $red red pixels after the command"

xdotool mousemove $((X + 200)) $((Y + 200)) click 1
xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 0.3
expected=$'Maмa мылa paму\nHello'
actual="$(clipboard_text)"
[ "$actual" = "$expected" ] || fail "editor holds '$actual', not '$expected'"
echo "e2e: window 581x492, text exchanged, $red red pixels: 1 passed, 0 failed"
