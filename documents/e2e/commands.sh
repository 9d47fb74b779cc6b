#!/bin/bash
# The command line on documents made by office programs (documents/testdata): text prints what
# a reader sees, check points into exactly that text, fix writes the same format back with the
# planted letters fixed and nothing else, and what is no document is refused as it was. On
# Linux LibreOffice then opens every document fix wrote and reads the fixed words back.
# Usage: commands.sh PROGRAM            (the Linux build)
#        commands.sh PROGRAM.com PREFIX (the Windows build, under Wine in that prefix)
set -u

testdata=$(realpath "$(dirname "$0")/../testdata")
. "$(dirname "$0")/../../cli/e2e/harness.sh"

fixtures="libreoffice.docx libreoffice.odt libreoffice.fodt libreoffice.epub split-run.docx
  pandoc.docx pandoc.odt pandoc.epub pandoc.fb2 pandoc-cp1251.fb2 libreoffice.rtf pandoc.rtf"
# The Windows build reads no HTML (see the README).
[ "$windows" -eq 1 ] || fixtures="$fixtures libreoffice.html libreoffice-windows-1251.html
  libreoffice-koi8-r.html pandoc.html"
planted="Глaва кoмпания Крaткость Крaткостью пеpвый ячeйка Нaдпись Описаниe сноскa замечаниe
  кoлонтитул пoдвал вcё"

# FILE:LINE:COLUMN of each planted word in the text FILE.txt holds, counted in characters (a
# word that starts another planted one is found once).
expected_positions() {
  local file=$1 word line number text
  for word in $planted; do
    grep -n -F "$word" "$testdata/$file.txt" | while IFS= read -r line; do
      number=${line%%:*}
      text=${line#*:}
      text=${text%%"$word"*}
      echo "$file:$number:$(($(printf '%s' "$text" | LC_ALL=C.UTF-8 wc -m) + 1))"
    done
  done | sort -u
}

for file in $fixtures; do
  cp "$testdata/$file" "$file"
  run 0 text "$file"
  cmp -s out "$testdata/$file.txt" || fail "text $file: $(diff out "$testdata/$file.txt" | head -5)"

  run 1 check "$file"
  found=$(cut -d: -f1-3 out | sort)
  [ "$found" = "$(expected_positions "$file")" ] ||
    fail "check $file found $(echo $found), not $(expected_positions "$file" | tr '\n' ' ')"

  extension=${file##*.}
  fixed=fixed-${file%.*}-$extension.$extension
  run 0 fix "$file"
  mv out "$fixed"
  cmp -s "$file" "$testdata/$file" || fail "fix $file changed the file it read"
  run 0 check "$fixed"
  run 0 fix "$fixed"
  cmp -s out "$fixed" || fail "fix of the fixed $file changed it again"

  cp "$file" in-place."$extension"
  run 0 fix --in-place in-place."$extension"
  cmp -s in-place."$extension" "$fixed" || fail "fix --in-place $file differs from fix"
  touch -d 2001-01-01 "$fixed"
  run 0 fix --in-place "$fixed"
  [ "$(stat -c %Y "$fixed")" = "$(date -d 2001-01-01 +%s)" ] ||
    fail "fix --in-place rewrote the clean $fixed"
  rm in-place."$extension"
done

# text prints a text file's text as UTF-8 too, from its own encoding: «кoт» in Windows-1251.
printf '\xEAo\xF2\r\n' >cp1251.txt
run 0 text --encoding=cp1251 cp1251.txt
expect_file out 'кoт\r\n'

# Words allowed are neither reported nor changed in a document either.
run 1 check --allow=кoмпания --allow=Глaва libreoffice.docx
grep -q -F -e кoмпания -e Глaва out && fail "check reports an allowed word: $(cat out)"
run 0 fix --allow=кoмпания libreoffice.docx
mv out allowed.docx
run 1 check allowed.docx
[ "$(cut -d: -f2-3 out)" = "2:6" ] || fail "fix changed an allowed word: $(cat out)"

# A PDF is read, and never written: fix refuses it, and the file stays as it was.
if [ "$windows" -eq 0 ]; then
  cp "$testdata/libreoffice.pdf" libreoffice.pdf
  run 0 text libreoffice.pdf
  cmp -s out "$testdata/libreoffice.pdf.txt" || fail "text libreoffice.pdf: $(diff out "$testdata/libreoffice.pdf.txt" | head -5)"
  run 1 check libreoffice.pdf
  [ "$(cut -d: -f1-3 out | sort)" = "$(expected_positions libreoffice.pdf)" ] ||
    fail "check libreoffice.pdf found $(cut -d: -f1-3 out | tr '\n' ' ')"
  for command in fix "fix --in-place"; do
    run 2 $command libreoffice.pdf
    [ -s out ] && fail "$command libreoffice.pdf wrote $(wc -c <out) bytes"
  done
  cmp -s libreoffice.pdf "$testdata/libreoffice.pdf" || fail "libreoffice.pdf was changed"
fi

# --encoding is for text files: a document is never read as text.
run 2 check --encoding=koi8-r libreoffice.docx
grep -q 'encoding' err || fail "--encoding for a document: $(cat err)"

# What is neither text nor a document: refused, the file as it was.
head -c 4096 /dev/urandom >random.bin
printf '\x89PNG\r\n\x1A\n\0\0\0\rIHDR' >picture.png
(cd "$testdata" && zip -q -X "$work/archive.zip" make-fixtures.sh)
printf 'PK\x03\x04 a broken archive' >broken.docx
for file in random.bin picture.png archive.zip broken.docx; do
  cp "$file" before
  for command in check fix "fix --in-place"; do
    run 2 $command "$file"
    grep -qE 'byte|байт' err && fail "$command $file reports a byte, as for text: $(cat err)"
  done
  cmp -s before "$file" || fail "$file was changed"
done

# LibreOffice, in one run for all, reads every document that fix wrote (it opens no EPUB): each
# planted word it shows in the original it shows fixed there.
if [ "$windows" -eq 0 ]; then
  mkdir originals
  for fixed in fixed-*; do
    case $fixed in *.epub) continue ;; esac
    original=${fixed#fixed-}
    cp "${original%-*}.${original##*.}" "originals/$original"
  done
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to "txt:Text (encoded):UTF8" --outdir read fixed-*.docx fixed-*.odt fixed-*.fodt \
    fixed-*.fb2 fixed-*.rtf fixed-*.html originals/* >/dev/null 2>&1
  for fixed in fixed-*; do
    case $fixed in *.epub) continue ;; esac
    read_fixed=read/${fixed%.*}.txt read_original=read/${fixed#fixed-}
    read_original=${read_original%.*}.txt
    [ -s "$read_fixed" ] || { fail "LibreOffice could not read $fixed"; continue; }
    compared=0
    for word in $planted; do
      grep -q -F "$word" "$read_original" || continue
      right=$(printf '%s\n' "$word" | run_program fix)
      grep -q -F "$right" "$read_fixed" || fail "LibreOffice does not read «$right» in $fixed"
      grep -q -F "$word" "$read_fixed" && fail "LibreOffice still reads «$word» in $fixed"
      compared=$((compared + 1))
    done
    [ "$compared" -ge 5 ] || fail "LibreOffice reads only $compared planted words in $fixed"
  done
fi

finish "document commands"
