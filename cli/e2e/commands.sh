#!/bin/bash
# The command line as a script or a CI job uses it: exit codes, output, bytes kept, files
# rewritten in place, encodings and bad input.
# Usage: commands.sh PROGRAM            (the Linux build)
#        commands.sh PROGRAM.com PREFIX (the Windows build, under Wine in that prefix)
set -u

. "$(dirname "$0")/harness.sh"

# Latin o in «кoт», Latin I in «ХIХ», Cyrillic С after the degree sign; lines end in CR LF, a lone
# CR and LF, and the file starts with a UTF-8 byte order mark.
printf '\xEF\xBB\xBFМой кoт и Qиwi.\r\nХIХ век\r0,6°С example.com\n' >mixed.txt
printf 'Мой кот и example.com\n' >clean.txt

run 1 check mixed.txt
expect_file out 'mixed.txt:1:5: слово «кoт» пишется кириллицей: «кот» (латинские буквы: o)\nmixed.txt:1:11: в слове «Qиwi» смешаны алфавиты, и не ясно, каким его писать (латинские буквы: Q, w, i)\nmixed.txt:2:1: слово «ХIХ» пишется латиницей: «XIX» (кириллические буквы: Х, Х)\nmixed.txt:3:5: слово «С» пишется латиницей: «C» (кириллические буквы: С)\n'
run 0 check clean.txt
expect_file out ''
input=mixed.txt run 1 check
grep -q '^-:1:5: ' out || fail "check of standard input does not name it -"
input=mixed.txt run 1 check clean.txt - clean.txt
[ "$(wc -l <out)" -eq 4 ] || fail "check of three sources: $(cat out)"

run 0 fix mixed.txt
expect_file out '\xEF\xBB\xBFМой кот и Qиwi.\r\nXIX век\r0,6°C example.com\n'
input=clean.txt run 0 fix -
expect_file out 'Мой кот и example.com\n'

cp mixed.txt edited.txt
cp clean.txt untouched.txt
if [ "$windows" -eq 0 ]; then
  chmod 640 edited.txt
  ln -s edited.txt link.txt
  inode=$(stat -c %i untouched.txt)
fi
run 0 fix --in-place edited.txt untouched.txt
expect_file out ''
expect_file edited.txt '\xEF\xBB\xBFМой кот и Qиwi.\r\nXIX век\r0,6°C example.com\n'
expect_file untouched.txt 'Мой кот и example.com\n'
if [ "$windows" -eq 0 ]; then
  [ "$(stat -c %a edited.txt)" = 640 ] || fail "permissions not kept: $(stat -c %a edited.txt)"
  [ "$(stat -c %i untouched.txt)" = "$inode" ] || fail "a file with nothing to fix was rewritten"
  cp mixed.txt edited.txt
  run 0 fix --in-place link.txt
  [ -L link.txt ] || fail "--in-place replaced a symbolic link with a file"
  expect_file edited.txt '\xEF\xBB\xBFМой кот и Qиwi.\r\nXIX век\r0,6°C example.com\n'
fi
[ "$(ls | grep -c lookalike-)" -eq 0 ] || fail "temporary files left: $(ls)"

# The same words in the single-byte code pages and in UTF-16 of both orders, written back in
# their own encoding: «кoт ХIХ» becomes «кот XIX».
printf '\xEAo\xF2 \xD5I\xD5\r\n' >cp1251.txt
run 0 fix --encoding=cp1251 cp1251.txt
expect_file out '\xEA\xEE\xF2 XIX\r\n'
printf '\xCBo\xD4 \xE8I\xE8\n' >koi8.txt
run 0 fix --encoding=koi8-r koi8.txt
expect_file out '\xCB\xCF\xD4 XIX\n'
printf '\xAAo\xE2 \x95I\x95\n' >cp866.txt
run 0 fix --encoding=cp866 cp866.txt
expect_file out '\xAA\xAE\xE2 XIX\n'
printf '\xFF\xFE\x3A\x04o\x00\x42\x04\n\x00' >utf16le.txt
run 0 fix utf16le.txt
expect_file out '\xFF\xFE\x3A\x04\x3E\x04\x42\x04\n\x00'
printf '\xFE\xFF\x04\x3A\x00o\x04\x42\x00\n' >utf16be.txt
run 1 check utf16be.txt
grep -q '^utf16be.txt:1:1: ' out || fail "UTF-16 check: $(cat out)"

# A file that another program cuts short while check reads it ends in an error, or in what was
# found before, never in a crash: on Linux check reads a long file where it lies in memory.
if [ "$windows" -eq 0 ]; then
  awk 'BEGIN { for (i = 0; i < 1000000; ++i) print "Строка с кoтом, и ещё немного текста", i }' >cut.txt
  for delay in 0.01 0.05 0.1; do
    cp cut.txt shrinking.txt
    status=0
    run_program check shrinking.txt >/dev/null 2>err &
    sleep "$delay"
    : >shrinking.txt
    wait $! || status=$?
    [ "$status" -le 2 ] || fail "check of a file cut short after ${delay}s ended with $status: $(cat err)"
  done
fi

# A file of many chunks, each checked apart: its lines and columns count on from chunk to chunk,
# whatever ends its lines, in UTF-8 and in UTF-16.
awk 'BEGIN { for (i = 0; i < 60000; ++i) printf "строка %d\r\n", i; printf "кoт\r\r  мoй\rпёс\n" }' >long.txt
iconv -f UTF-8 -t UTF-16 long.txt >long-utf16.txt
for file in long.txt long-utf16.txt; do
  run 1 check "$file"
  [ "$(cut -d: -f1-3 out | tr '\n' ' ')" = "$file:60001:1 $file:60003:3 " ] ||
    fail "check of a file of many chunks: $(cut -c1-60 out)"
done

# A mathematical letter takes four bytes of UTF-8 and two units of UTF-16: «𝐌ир» becomes «Мир».
printf '\xF0\x9D\x90\x8C\xD0\xB8\xD1\x80 \xD0\xBAo\xD1\x82\n' >mathematical.txt
run 0 fix mathematical.txt
expect_file out 'Мир кот\n'
printf '\xFF\xFE\x35\xD8\x0C\xDC\x38\x04\x40\x04\n\x00' >mathematical16.txt
run 0 fix mathematical16.txt
expect_file out '\xFF\xFE\x1C\x04\x38\x04\x40\x04\n\x00'

# A one-letter word in a Markdown block of code is code, which no guess looks into, however
# far the block runs: into the later chunks of a long file too, checked and fixed.
printf 'Дом, a потом\n```\nдом, a потом\n```\n' >fenced.md
run 0 fix fenced.md
expect_file out 'Дом, а потом\n```\nдом, a потом\n```\n'
{
  printf '```\n'
  for _ in $(seq 30000); do printf 'строка кода, которая длинна\n'; done
  printf 'дом, a потом\n```\nдом, a потом\n'
} >long-fenced.md
run 1 check long-fenced.md
[ "$(wc -l <out)" -eq 1 ] && grep -q '^long-fenced.md:30004:6: ' out ||
  fail "check of a long code block: $(cat out)"
run 0 fix long-fenced.md
[ "$(tail -n 3 out)" = "$(printf 'дом, a потом\n```\nдом, а потом')" ] ||
  fail "fix of a long code block: $(tail -n 3 out)"

run 0 to-latin clean.txt
expect_file out 'Moй кoт и example.com\n'
run 0 to-cyrillic clean.txt
expect_file out 'Мой кот и ехаmрlе.соm\n'
run 0 count clean.txt
expect_file out '10\n'
run 0 count clean.txt mixed.txt
expect_file out '10 clean.txt\n15 mixed.txt\n'

# A line longer than the tool reads at once is cut between words, not inside one.
awk 'BEGIN { for (i = 0; i < 300000; ++i) printf "кoт "; print "" }' >long.txt
run 0 fix long.txt
sed 's/o/о/g' long.txt >expected
cmp -s out expected || fail "a long line is not fixed whole"
run 1 check long.txt
[ "$(wc -l <out)" -eq 300000 ] && [ "$(tail -n 1 out | cut -d: -f1-3)" = long.txt:1:1199997 ] ||
  fail "check counts columns wrong across a long line: $(tail -n 1 out)"

# Lines are counted on across the megabytes of a file, which are checked side by side, in UTF-8
# and in UTF-16 alike.
awk 'BEGIN { for (i = 1; i <= 300000; ++i) print (i % 1000 ? "кот и кот" : "кот и кoт") }' \
  >many-lines.txt
iconv -f UTF-8 -t UTF-16 many-lines.txt >many-lines-16.txt
seq 1000 1000 300000 | sed 's/$/:7/' >expected
for file in many-lines.txt many-lines-16.txt; do
  run 1 check "$file"
  cut -d: -f2,3 out | cmp -s - expected || fail "check of $file counts lines wrong: $(head -n 2 out)"
done

# Bad input: a message naming the file, exit 2, nothing written.
printf 'кoт\n\xD0z\n' >bad.txt
run 2 fix bad.txt
expect_file out ''
grep -q 'bad.txt.*UTF-8.*байт 6' err || fail "invalid UTF-8: $(cat err)"
run 2 check bad.txt
expect_file out ''
awk 'BEGIN { for (i = 0; i < 40000; ++i) print "кoт и пёс" }' >bad-late.txt
printf '\xD0z\n' >>bad-late.txt
input=bad-late.txt run 2 fix
expect_file out ''
# More findings than are held back while the file is checked whole, then a bad byte.
awk 'BEGIN { for (i = 0; i < 200000; ++i) print "кoт" }' >many-then-bad.txt
printf '\xD0z\n' >>many-then-bad.txt
run 2 check many-then-bad.txt
expect_file out ''
grep -q 'many-then-bad.txt.*байт 1200000' err || fail "late invalid UTF-8: $(cat err)"
# A pipe named as a file gives its bytes once: none may be read twice, whatever the output.
if [ "$windows" -eq 0 ]; then
  head -n 200000 many-then-bad.txt >many.txt
  run 1 check <(cat many.txt)
  [ "$(wc -l <out)" -eq 200000 ] || fail "check of a pipe found $(wc -l <out) words: $(cat err)"
fi
printf '\x98' >unmapped.txt
run 2 check --encoding=cp1251 unmapped.txt
grep -q 'unmapped.txt.*0x98.*байт 0' err || fail "unmapped byte: $(cat err)"
run 2 check missing.txt
grep -q 'missing.txt' err || fail "missing file: $(cat err)"
run 2 frobnicate
run 2 check --frobnicate mixed.txt
run 2 check --encoding=ebcdic mixed.txt
run 2 fix --in-place -
run 0 --help
grep -q 'check' out && grep -q 'fix --in-place' out || fail "--help lists no commands"
# Output formats: the same exit codes; one JSON document, a SARIF log, GitHub's commands.
run 1 check --format=json mixed.txt clean.txt
grep -q '^{"findings":\[$' out && grep -q '"path":"mixed.txt","line":1,"column":5,"word":"кoт","suggestion":"кот"' out &&
  grep -q '"suggestion":null' out && grep -q '"files_checked":2' out ||
  fail "JSON output: $(cat out)"
expect_file err ''
# The findings of each file are printed apart, on a worker: parted all the same in the document.
run 1 check --format=json mixed.txt clean.txt mixed.txt
[ "$(grep -c '^{"path":' out)" -eq 8 ] && [ "$(grep -c '^{"path":.*},$' out)" -eq 7 ] ||
  fail "JSON of findings in two files: $(cat out)"
run 0 check --format json clean.txt
grep -q '"findings":0' out || fail "JSON of a clean file: $(cat out)"
run 1 check --format=sarif mixed.txt
grep -q '"version":"2.1.0"' out && grep -q '"uri":"mixed.txt"' out && grep -q '"fixes"' out ||
  fail "SARIF output: $(cat out)"
cp mixed.txt 'глоссарий, v1.txt'
run 1 check --format=github 'глоссарий, v1.txt'
grep -q '^::error file=глоссарий%2C v1.txt,line=1,col=5,title=lookalike%3A смешаны алфавиты::слово «кoт»' out &&
  grep -q '^::warning file=глоссарий%2C v1.txt,line=1,col=11,' out || fail "GitHub output: $(cat out)"
run 2 check --format=xml mixed.txt

# More than one file: a summary on standard error, which --quiet leaves out.
run 2 check mixed.txt clean.txt missing.txt
[ "$(wc -l <out)" -eq 4 ] || fail "check goes on past a missing file: $(cat out)"
grep -q '^Проверено 2 файла, 1 файл не удалось прочитать' err && grep -q '^  mixed.txt: 4 находки в 4 словах' err &&
  grep -q '^Всего 4 находки' err || fail "summary: $(cat err)"
run 1 check --quiet mixed.txt clean.txt
expect_file err ''

# Words allowed are neither reported nor fixed.
run 1 check --allow=Qиwi --allow ХIХ mixed.txt
[ "$(wc -l <out)" -eq 2 ] && ! grep -q 'Qиwi\|ХIХ' out || fail "--allow: $(cat out)"
run 0 fix --allow=кoт --allow=ХIХ --allow=С mixed.txt
expect_file out '\xEF\xBB\xBFМой кoт и Qиwi.\r\nХIХ век\r0,6°С example.com\n'

# Options with their values apart, encodings by any of their names, help after a command.
printf '\xCC\xEE\xE9 \xEA\x6F\xF2 \xE8 \xEF\xB8\xF1\n' >cp1251.txt
for name in cp1251 CP1251 windows-1251 Windows-1251 1251; do
  run 1 check --encoding "$name" cp1251.txt
  grep -q '^cp1251.txt:1:5: слово «кoт»' out || fail "--encoding $name: $(cat out) $(cat err)"
done
run 1 check --encoding=auto cp1251.txt
grep -q '^cp1251.txt:1:5: слово «кoт»' out || fail "--encoding=auto: $(cat out) $(cat err)"
run 2 check cp1251.txt
grep -q 'cp1251.txt: неверная последовательность UTF-8 (байт 0); похоже на cp1251: --encoding=cp1251' err ||
  fail "no hint at cp1251: $(cat err)"
iconv -f UTF-8 -t KOI8-R <<<'Мой кот и пёс, и все они дома.' >koi8.txt
run 2 check koi8.txt
grep -q 'похоже на koi8-r: --encoding=koi8-r' err || fail "no hint at koi8-r: $(cat err)"
run 0 check --encoding=auto koi8.txt
# Standard input, which cannot be read again, by the bytes read where the error was found: cmd's
# echo into a pipe writes the console's code page.
iconv -f UTF-8 -t CP866 <<<'Мой кот и пёс, и все они дома.' >cp866-pipe.txt
input=cp866-pipe.txt run 2 check
grep -q -- '-: неверная последовательность UTF-8 (байт 0); похоже на cp866: --encoding=cp866' err ||
  fail "no hint at cp866 on standard input: $(cat err)"
run 0 fix --encoding=auto cp1251.txt
expect_file out '\xCC\xEE\xE9 \xEA\xEE\xF2 \xE8 \xEF\xB8\xF1\n'
# Long enough that its output is let go once the whole file is known to read in its code page.
cp cp1251.txt long-cp1251.txt
for _ in $(seq 15); do cat long-cp1251.txt long-cp1251.txt >twice.txt && mv twice.txt long-cp1251.txt; done
run 0 fix --encoding=auto long-cp1251.txt
[ "$(wc -c <out)" -eq "$(wc -c <long-cp1251.txt)" ] ||
  fail "fix --encoding=auto of a long cp1251 file: $(head -c 300 err)"
run 0 check --help
grep -q 'check' out && grep -q -- '--format' out || fail "check --help: $(head -n 3 out)"
run 2 check --encoding
run 2 fix --format=json mixed.txt

# A folder is walked: hidden files, binary ones and what .lookalike.toml excludes are skipped,
# and a file named is checked whatever excludes it; with git, what it ignores is skipped too.
mkdir -p tree/docs/sub tree/.hidden tree/vendor
cp mixed.txt 'tree/docs/глоссарий v1.md'
cp mixed.txt tree/docs/sub/b.md
cp mixed.txt tree/.hidden/c.md
cp mixed.txt tree/vendor/d.md
printf '\x89PNG\r\n\x1a\n\0\0\0' >tree/picture.png
# run leaves out and err in the current folder, which the walk would take too.
printf 'exclude = ["vendor/", "/out", "/err"]\nallow = ["Qиwi"]\n' >tree/.lookalike.toml
cp -r tree fixed-tree
cd tree
run 1 check .
[ "$(cut -d: -f1 out | tr '\\' / | sort -u | tr -d '\r' | tr '\n' '|')" = "./docs/sub/b.md|./docs/глоссарий v1.md|" ] ||
  fail "walk: $(cat out)"
! grep -q 'Qиwi' out || fail "allowed in .lookalike.toml: $(cat out)"
grep -q '^Проверено 2 файла, пропущен 1 двоичный файл' err || fail "walk's summary: $(cat err)"
run 1 check --hidden --no-ignore --format=json .
grep -q '"files_checked":7' out || fail "--hidden --no-ignore: $(cat out)"
run 1 check vendor/d.md
cd docs
run 1 check sub
grep -q '^sub.b\.md:1:5:' out || fail "a folder below the configuration: $(cat out)"
cd ..
# The home folder whose global excludes git reads, checked below. On Windows that is the user's
# profile folder (Wine drops HOME), in the prefix, where they are left for that check only and
# where a run cut short may have left them.
if [ "$windows" -eq 1 ]; then
  home=$WINEPREFIX/drive_c/users/$(id -un)
  rm -f "$home/.config/git/ignore"
else
  mkdir -p ../home && home=$(realpath ../home)
fi
git init -q . && printf 'sub/\nout\nerr\n' >docs/.gitignore
run 1 check .
[ "$(cut -d: -f1 out | tr '\\' / | sort -u)" = "./docs/глоссарий v1.md" ] ||
  fail "walk in git: $(cat out)"
if [ "$windows" -eq 1 ]; then
  # The same walk by a drive letter and by backslashes: Wine's Z: is the Linux root.
  tree_path="Z:$(pwd | tr / '\\')"
  run 1 check "$tree_path" '.\docs'
  [ "$(grep -c -F "$tree_path\\docs\\глоссарий v1.md:" out)" -eq 3 ] &&
    [ "$(grep -c -F '.\docs\глоссарий v1.md:' out)" -eq 3 ] && [ "$(wc -l <out)" -eq 6 ] ||
    fail "walk in git by Windows paths: $(cat out)"
fi
# A file named is checked whatever git ignores.
run 1 check docs/sub/b.md
grep -q '^docs/sub/b\.md:1:5:' out || fail "a file named that git ignores: $(cat out)"
# git's global excludes, where git itself looks for them when core.excludesFile is not set: in
# the home folder's .config/git.
mkdir -p "$home/.config/git" && printf 'глоссарий*\n' >"$home/.config/git/ignore"
saved_home=$HOME
export HOME=$home
unset XDG_CONFIG_HOME
run 0 check .
export HOME=$saved_home
rm "$home/.config/git/ignore"
[ ! -s out ] || fail "git's global excludes: $(cat out)"
printf 'alow = 1\n' >.lookalike.toml
run 2 check .
grep -q '.lookalike.toml: ' err || fail "a bad configuration: $(cat err)"
cd ../fixed-tree
run 0 fix --in-place .
grep -q 'кот' 'docs/глоссарий v1.md' && grep -q 'кoт' vendor/d.md && grep -q 'кoт' .hidden/c.md ||
  fail "fix --in-place of a folder: $(cat err)"
cmp -s ../tree/picture.png picture.png || fail "fix --in-place rewrote a binary file"
cd ..

# Without a Russian locale, as in a bare container or CI job, messages are in English.
locale=C language=en run 2 check missing.txt
grep -q '^lookalike: missing.txt: cannot open: no such file' err || fail "English error: $(cat err)"
locale=C.UTF-8 language=en run 1 check mixed.txt
grep -q '^mixed.txt:1:5: word "кoт" is written in Cyrillic: "кот" (Latin letters: o)$' out ||
  fail "English finding: $(head -n 1 out)"
locale=C language=en run 0 --help
grep -q '^Usage: lookalike' out || fail "English help: $(head -n 1 out)"
run 2 check missing.txt
grep -q '^lookalike: missing.txt: не удаётся открыть: нет такого файла' err ||
  fail "Russian error: $(cat err)"
run 0 --version
grep -q '^lookalike [0-9]' out || fail "--version: $(cat out)"

# A folder named where a file is read says so; both streams end lines as the program wrote them.
mkdir -p a-folder
run 2 fix a-folder
grep -q 'a-folder: не удаётся прочитать: это папка' err || fail "a folder: $(cat err)"
grep -q $'\r' err && fail "standard error ends lines in CR LF: $(od -c err | head -3)"
# UTF-16 without a byte order mark, as some Windows tools write it: told by its zero bytes.
printf ':\x04o\x00B\x04 \x00\n\x00' >utf16-no-mark.txt
run 1 check utf16-no-mark.txt
grep -q '^utf16-no-mark.txt:1:1: ' out || fail "UTF-16 without a mark: $(cat out) $(cat err)"
run 0 fix utf16-no-mark.txt
expect_file out ':\x04>\x04B\x04 \x00\n\x00'

# cmd.exe passes `*` and `?` on as they are: the Windows program expands them itself.
if [ "$windows" -eq 1 ]; then
  mkdir -p globbed/sub && cp mixed.txt globbed/a.md && cp mixed.txt globbed/sub/b.md
  cp clean.txt globbed/c.md && cp mixed.txt globbed/note.txt
  cd globbed
  run 1 check '*.md'
  [ "$(cut -d: -f1 out | sort -u | tr '\n' ' ')" = 'a.md ' ] || fail "check *.md: $(cat out)"
  grep -q 'Проверено 2 файла' err || fail "check *.md checked: $(cat err)"
  run 1 check 'sub\?.md' --format=json
  grep -q '"path":"sub\\\\b.md"' out || fail "a pattern in a folder: $(cat out)"
  run 2 check 'none*.md'
  grep -q 'none\*.md: не удаётся открыть' err || fail "a pattern that matches nothing: $(cat err)"
  cd ..
  run 0 /?
  grep -q 'fix --in-place' out || fail "/? gives no help: $(head -n 3 out)"
fi

finish "command-line checks"
