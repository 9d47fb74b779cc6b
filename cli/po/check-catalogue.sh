#!/bin/bash
# Every message that the command line's code marks has its Russian in ru.po, and ru.po compiles.
# Usage: check-catalogue.sh SOURCE_DIR
set -eu
source=$1
pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
"$source/cli/po/update.sh" --pot "$source" >"$pot"
msgcmp "$source/cli/po/ru.po" "$pot"
msgfmt --check -o /dev/null "$source/cli/po/ru.po"
