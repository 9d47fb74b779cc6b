#!/bin/bash
# Usage: mixed-words.sh PROGRAM
# The real program in a private X server: a pasted text with mixed words; F3 selects the first
# one, Ctrl+Shift+H colours its letters red, Ctrl+Shift+F fixes it in place and leaves the caret
# where it was. Checked from outside: the clipboard, red pixels, where typed text goes.
set -euo pipefail

program="$1"
source "$(dirname "$0")/lib.sh"

start_window "$program"

red_pixels() {
  import -window root -crop "581x416+$X+$Y" +repage "$work/editor.png"
  convert "$work/editor.png" -fx 'r>0.8 && g<0.25 && b<0.25 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

copied() {
  xdotool key --clearmodifiers "$@"
  sleep 0.3
  xclip -o -selection clipboard
}

# A Latin o in «кoмпании»; «Qиwi» cannot be decided.
printf "%s" $'Сайт нашей кoмпании и Qиwi\nпросто строка' >"$work/clipboard.txt"
clipboard_from "$work/clipboard.txt"
xdotool mousemove $((X + 200)) $((Y + 200)) click 1
xdotool key --clearmodifiers ctrl+v
sleep 0.3

xdotool key --clearmodifiers ctrl+Home F3
[ "$(copied ctrl+c)" = "кoмпании" ] || fail "F3 selected '$(xclip -o -selection clipboard)'"

[ "$(red_pixels)" -eq 0 ] || fail "red pixels before the highlight"
xdotool key --clearmodifiers ctrl+Home ctrl+shift+h
sleep 0.3
red="$(red_pixels)"
[ "$red" -gt 20 ] || fail "only $red red pixels after the highlight"

xdotool key --clearmodifiers ctrl+shift+f
sleep 0.3
[ "$(red_pixels)" -gt 20 ] || fail "the fix took the red away"
xdotool type --clearmodifiers "z"
expected=$'zСайт нашей компании и Qиwi\nпросто строка'
actual="$(copied ctrl+a ctrl+c)"
[ "$actual" = "$expected" ] || fail "editor holds '$actual', not '$expected'"
echo "e2e: F3 selected the mixed word, $red red pixels, fixed in place, caret kept: 1 passed, 0 failed"
