#!/bin/bash
# Usage: paste-50mb.sh PROGRAM
# Pastes 50 million characters into the real program in a private X server and, while the
# paste still goes in, selects words with the mouse: the window must answer, as a user would
# see it, and the count must follow once the paste is whole.
set -euo pipefail

program="$1"
source "$(dirname "$0")/lib.sh"

line='Мама мыла раму, а кoт смотрел в окно Windows.'  # 43 characters, 9 of them Latin
lines=$((50000000 / (${#line} + 1)))
head -n "$lines" < <(yes "$line") >"$work/50mb.txt"

# Dark pixels where the count's caption is: they change when the caption does.
caption_pixels() {
  import -window root -crop "300x16+$((X + 8))+$((Y + 420))" +repage "$work/caption.png"
  convert "$work/caption.png" -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}

start_window "$program"
empty_caption="$(caption_pixels)"
clipboard_from "$work/50mb.txt"
xdotool mousemove $((X + 200)) $((Y + 200)) click 1
xdotool key --clearmodifiers ctrl+v
# The toolkit reads the whole clipboard before the first slice goes in.
wait_for_text() {
  for _ in $(seq 600); do
    [ -n "$(xclip -o -selection primary 2>/dev/null)" ] && return 0
    xdotool mousemove $((X + 6)) $((Y + 8)) mousedown 1 mousemove $((X + 120)) $((Y + 8)) mouseup 1
    sleep 0.1
  done
  return 1
}
clicked="$(date +%s%N)"
wait_for_text || fail "no words selected within a minute of the paste"
answered_ms=$((($(date +%s%N) - clicked) / 1000000))
[ "$(caption_pixels)" = "$empty_caption" ] ||
  fail "the paste had ended before the selection was answered: nothing shows the window answering meanwhile"
selected="$(xclip -o -selection primary)"
[[ "$line" == "$selected"* ]] || fail "selected '$selected', not the start of a pasted line"

for _ in $(seq 1200); do
  [ "$(caption_pixels)" != "$empty_caption" ] && break
  sleep 0.1
done
[ "$(caption_pixels)" != "$empty_caption" ] || fail "the count never followed the paste"
echo "e2e: 50 MB pasted; words selected meanwhile, $answered_ms ms after ctrl+v: 1 passed, 0 failed"
