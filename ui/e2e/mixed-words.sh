#!/bin/bash
# Usage: mixed-words.sh PROGRAM
# The real program in a private X server: a pasted text with mixed words; F3 selects the first
# one, Ctrl+Shift+H marks their letters, Ctrl+Shift+F fixes the decided one in place, leaves the
# marks of the undecided one and the caret where it was. Checked from outside: the clipboard,
# the marks' tint, where typed text goes.
set -euo pipefail

program="$1"
source "$(dirname "$0")/lib.sh"

start_window "$program"

# The light red behind each marked letter.
tint_pixels() {
  import -window root -crop "581x416+$X+$Y" +repage "$work/editor.png"
  convert "$work/editor.png" -fx 'r>0.95 && abs(g-0.84)<0.05 && abs(b-0.84)<0.05 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info:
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

[ "$(tint_pixels)" -eq 0 ] || fail "marks before the highlight"
xdotool key --clearmodifiers ctrl+Home ctrl+shift+h
sleep 0.3
marked="$(tint_pixels)"
[ "$marked" -gt 40 ] || fail "only $marked marked pixels after the highlight"

xdotool key --clearmodifiers ctrl+shift+f
sleep 0.3
left="$(tint_pixels)"
[ "$left" -gt 0 ] && [ "$left" -lt "$marked" ] ||
  fail "$left marked pixels after the fix, of $marked: the undecided word's should stay"
xdotool type --clearmodifiers "z"
expected=$'zСайт нашей компании и Qиwi\nпросто строка'
actual="$(copied ctrl+a ctrl+c)"
[ "$actual" = "$expected" ] || fail "editor holds '$actual', not '$expected'"
echo "e2e: F3 selected the mixed word, $marked marked pixels, $left after the fix, caret kept: 1 passed, 0 failed"
