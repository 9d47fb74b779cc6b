#!/bin/bash
# The Windows program in a console, as cmd.exe runs it: Wine takes a terminal for a console, and
# shows in UTF-8 what the program writes to it. The console is shown characters whatever the
# encoding of the file, and no byte order mark.
# Usage: console.sh PROGRAM.com PREFIX
set -u

. "$(dirname "$0")/harness.sh"

# on_console ARGS...: runs the program on a terminal, leaves what the terminal shows in out,
# without the terminal's control sequences and carriage returns.
on_console() {
  script -qec "$(printf '%q ' env LANGUAGE=ru "$wine" "$program" "$@")" /dev/null \
    </dev/null 9>&- | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r' >out
}

printf '\xEAo\xF2 \xD5I\xD5\r\n' >cp1251.txt
printf '\xFF\xFE\x3A\x04o\x00\x42\x04\n\x00' >utf16.txt
printf '\xEF\xBB\xBFМой кoт\n' >utf8.txt
cases=(
  "кот XIX|fix --encoding=cp1251 cp1251.txt"
  "кот|fix utf16.txt"
  "Мой кот|fix utf8.txt"
  "Moй кoт|to-latin utf8.txt"
  "Мой кот|to-cyrillic utf8.txt"
  "utf8.txt:1:5: слово «кoт» пишется кириллицей: «кот» (латинские буквы: o)|check utf8.txt"
)
for case in "${cases[@]}"; do
  expected=${case%%|*}
  read -ra args <<<"${case#*|}"
  on_console "${args[@]}"
  printf '%s\n' "$expected" >expected
  cmp -s out expected || fail "${args[*]} shows $(od -c out | head -3), not «$expected»"
done

# typed KEYS ARGS...: runs the program on a terminal and types KEYS once it reads the keyboard
# (Wine's console has taken the terminal out of line mode), leaves what it shows in out.
# Ctrl+Z reaches the program only once the terminal no longer takes it for "suspend".
typed() {
  local keys=$1
  shift
  rm -f keyboard terminal
  mkfifo keyboard
  timeout 60 script -qec "tty >terminal; stty susp undef; $(printf '%q ' env LANGUAGE=ru \
    "$wine" "$program" "$@")" /dev/null <keyboard 9>&- >shown &
  local shown=$!
  exec 8>keyboard
  for _ in $(seq 100); do
    [ -s terminal ] && stty -F "$(cat terminal)" -a 2>/dev/null | grep -q -- '-icanon' && break
    sleep 0.1
  done
  printf "$keys" >&8
  exec 8>&-
  wait "$shown"
  sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' shown | tr -d '\r' >out
}

# Typed input is read as characters and ends at Ctrl+Z, then Enter.
typed 'Мой кoт\r\x1a\r' check
grep -q '^-:1:5: слово «кoт» пишется кириллицей' out || fail "typed input: $(cat out)"
typed 'Мой кoт\rи пёс\x1a\r' fix
grep -q '^Мой кот$' out && grep -q '^и пёс$' out || fail "typed input fixed: $(cat out)"

finish "console checks"
