#!/bin/bash
# Usage: test-man.sh PAGE PROGRAM COMPLETIONS...
# The manual page renders without a warning, and it and each completion file name every command
# and option that the program's help names.
set -uo pipefail

page="$1"
program="$2"
shift 2
failures=0
fail() {
  echo "test-man: $*" >&2
  failures=$((failures + 1))
}

warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man warns: $warnings"
[ -n "$(LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep EXIT)" ] || fail "man renders no EXIT STATUS"

help="$("$program" --help)" || fail "$program --help failed"
names="$(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u)
$(grep -oE '^  [a-z][a-z-]+ ' <<<"$help" | tr -d ' ' | sort -u)"
for file in "$page" "$@"; do
  # roff writes a hyphen as \-, fish an option as -l NAME.
  text="$(sed 's/\\-/-/g; s/-l \([a-z-]*\)/--\1/g' "$file")"
  for name in $names; do
    grep -qE -- "(^|[^a-z-])$name([^a-z-]|$)" <<<"$text" || fail "$(basename "$file") lacks $name"
  done
done
echo "test-man: $(wc -w <<<"$names") names in $(($# + 1)) files: $failures failed"
[ "$failures" -eq 0 ]
