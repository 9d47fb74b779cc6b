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

finish "console checks"
