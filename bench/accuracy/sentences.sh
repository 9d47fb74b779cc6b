#!/bin/bash
# Russian sentences from Debian's Russian texts, one a line, for the accuracy corpus: fortunes-ru,
# manpages-ru, debian-faq-ru, maint-guide-ru and developers-reference-ru, their markup taken out.
# Only lines of prose are kept: mostly Cyrillic letters, six words or more; each once, in the
# bytes' order.
# Usage: sentences.sh > sentences.txt
set -euo pipefail
export LC_ALL=C.UTF-8

fortunes() { find /usr/share/games/fortunes/ru -type f ! -name '*.dat' -print0 | sort -z | xargs -0 cat; }

manpages() {
  find /usr/share/man/ru -name '*.gz' -print0 | sort -z | xargs -0 zcat |
    grep -v '^[.'"'"']' |
    sed -e 's/\\f[BIRP]//g; s/\\f(..//g; s/\\[,/&]//g; s/\\-/-/g; s/\\(em/—/g; s/\\(en/–/g' \
      -e 's/\\(aq/'"'"'/g; s/\\e/\\/g; s/\\ / /g; s/\\(lq/«/g; s/\\(rq/»/g; s/\\[a-z(][^ ]*//g'
}

faq() { zcat /usr/share/doc/debian/FAQ/debian-faq.ru.txt.gz; }

html() {
  find /usr/share/doc/maint-guide-ru /usr/share/doc/developers-reference-ru -name '*.html' -print0 |
    sort -z | xargs -0 cat | tr '\n' ' ' | sed -e 's/<\/\(p\|li\|div\|h[1-6]\|pre\|td\|dt\|dd\)>/\n/g' |
    sed -e 's/<[^>]*>//g; s/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&nbsp;/ /g; s/&#[0-9]*;//g' \
      -e 's/&amp;/\&/g'
}

{ fortunes; manpages; faq; html; } |
  sed -e 's/^[[:space:]]*//; s/[[:space:]]*$//; s/[[:space:]]\{2,\}/ /g' |
  perl -CSD -ne '
    my $words = () = /\S+/g;
    my $cyrillic = () = /\p{Cyrillic}/g;
    my $latin = () = /\p{Latin}/g;
    chomp;
    my $length = length;
    print "$_\n" if $length >= 40 && $length <= 300 && $words >= 6 && $cyrillic >= 20 &&
      $cyrillic >= 4 * $latin;' |
  LC_ALL=C sort -u
