#!/bin/bash
# The messages marked in the command line's code (Tr, TrPlural) and the documents' errors
# (DocumentError and the two that make one from a library's error), merged into ru.po for
# translation: `make po`. With --pot, only writes the template to standard output.
# Usage: update.sh [--pot] SOURCE_DIR
set -eu
pot_only=0
if [ "$1" = --pot ]; then
  pot_only=1
  shift
fi
source=$1
template() {
  (cd "$source" && find cli documents -name '*.cpp' ! -name '*Test.cpp' ! -name '*Testing.cpp' |
    sort |
    xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=TrPlural:1,2 \
      --keyword=DocumentError:1 --keyword=ZipFailure:1 --keyword=Refused:2 \
      --add-location=file --package-name=lookalike --sort-by-file --files-from=- -o -) |
    sed "s/charset=CHARSET/charset=UTF-8/"
}
if [ "$pot_only" -eq 1 ]; then
  template
else
  template | msgmerge --quiet --add-location=file --update --backup=none "$source/cli/po/ru.po" -
fi
