#!/bin/bash
# Usage: document.sh PROGRAM DOCUMENT.docx
# The real program opens a .docx named on its command line, as "Open with" does; Ctrl+Shift+F
# fixes its mixed words and Ctrl+S saves it, as a user would, the title telling first that
# there are changes, then that they are saved. In the saved document the letters are fixed, and
# every entry but the XML parts that hold them is the original's, byte for byte.
set -euo pipefail

program="$1"
source "$(dirname "$0")/lib.sh"

cp "$2" "$work/очерк.docx"
# Titles are matched by their ASCII part: xdotool matches bytes, and CI may have no UTF-8 locale.
window_title='\.docx .* frmMain$' start_window "$program" "$work/очерк.docx"

xdotool mousemove $((X + 200)) $((Y + 200)) click 1
xdotool key --clearmodifiers ctrl+shift+f
wait_for xdotool search --name '\.docx\* .* frmMain$' || fail "the title shows no changes"
xdotool key --clearmodifiers ctrl+s
wait_for xdotool search --name '\.docx [^*]* frmMain$' || fail "the title still shows changes"

saved="$work/очерк.docx"
unzip -tq "$saved" >/dev/null || fail "the saved document is no sound ZIP"
body="$(unzip -p "$saved" word/document.xml)"
[[ "$body" == *"Наша компания"* && "$body" != *"Наша кoмпания"* ]] ||
  fail "the saved document's text is not fixed"
[ "$(unzip -Z1 "$saved")" = "$(unzip -Z1 "$2")" ] || fail "the entries are not the original's"
while read -r entry; do
  [[ "$entry" == *.xml ]] && continue
  cmp -s <(unzip -p "$saved" "$entry") <(unzip -p "$2" "$entry") || fail "$entry changed"
done < <(unzip -Z1 "$2")
echo "e2e: a .docx opened, fixed and saved with only its letters changed: 1 passed, 0 failed"
