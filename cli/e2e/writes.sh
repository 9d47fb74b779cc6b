#!/bin/bash
# How the command line writes: output that does not get through is an error, and a file
# rewritten in place is either the old one or the new one whole, with its owner, mode, ACL and
# attributes, never a pipe read forever, a file another program changed meanwhile, or a stray
# temporary file.
# Usage: writes.sh PROGRAM            (the Linux build)
#        writes.sh PROGRAM.com PREFIX (the Windows build, under Wine in that prefix)
set -u

. "$(dirname "$0")/harness.sh"

printf 'Мой кoт и пёс\n' >mixed.txt
fixed='Мой кот и пёс\n'
no_temporary_files() {
  local left
  left=$(find . -name '.lookalike-*' -o -name '*.lookalike-*')
  [ -z "$left" ] || fail "temporary files left after $1: $left"
}

# Output that the system does not take, small or large, is exit 2 with a message, whatever the
# command found.
awk 'BEGIN { for (i = 0; i < 20000; ++i) print "кoт и пёс" }' >long-mixed.txt
for file in mixed.txt long-mixed.txt; do
  for command in check "check --format=json" fix count to-latin to-cyrillic; do
    status=0
    # shellcheck disable=SC2086
    run_program $command "$file" >/dev/full 2>err || status=$?
    [ "$status" -eq 2 ] && grep -q 'стандартный вывод' err ||
      fail "$command $file >/dev/full exited $status: $(cat err)"
  done
done

# A disk that fills in the last few KB, which the output holds until the program ends: a tiny
# tmpfs where this may mount one, else a limit on the size of a file.
for i in $(seq 345); do printf 'Мой кoт и пёс\n'; done >fills.txt  # 8,625 bytes once fixed
fills_up() {  # fills_up HOW: fix into a file with room for 8,192 bytes
  [ "$status" -eq 2 ] && grep -q 'стандартный вывод' err ||
    fail "fix into a file that fills ($1) exited $status: $(cat err)"
}
if [ "$windows" -eq 0 ] && mkdir small && mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  head -c $((56 << 10)) /dev/zero >small/filler
  status=0
  run_program fix fills.txt >small/out.txt 2>err || status=$?
  fills_up "a full tmpfs"
  rm small/out.txt
  cp fills.txt small/file.txt
  run 2 fix --in-place small/file.txt
  grep -q 'small/file.txt' err || fail "a full disk in place: $(cat err)"
  cmp -s small/file.txt fills.txt || fail "a full disk changed the file in place"
  no_temporary_files "a full disk"
  umount small
elif [ "$windows" -eq 0 ]; then
  echo "no tmpfs may be mounted here: a file-size limit stands for a full disk"
  status=0
  (ulimit -f 8 && run_program fix fills.txt >out.txt 2>err) || status=$?
  fills_up "ulimit -f 8"
fi

# Each file its own step: one that fails stays as it was, the others are still fixed and named
# with how many words changed, and the exit is 2.
cp mixed.txt first.txt
cp mixed.txt last.txt
printf 'кoт\n\xD0z\n' >bad.txt
run 2 fix --in-place first.txt bad.txt last.txt
expect_file first.txt "$fixed"
expect_file last.txt "$fixed"
expect_file bad.txt 'кoт\n\xD0z\n'
reported=$(tr -d '\r' <err)  # the Windows build ends its messages in CR LF
grep -q '^first.txt: исправлено 1 слово$' <<<"$reported" &&
  grep -q '^last.txt: исправлено 1 слово$' <<<"$reported" && grep -q 'bad.txt.*байт 6' <<<"$reported" ||
  fail "fix --in-place of three files reported: $reported"
expect_file out ''
cp mixed.txt quiet.txt
run 0 fix --in-place --quiet quiet.txt
expect_file quiet.txt "$fixed"
expect_file err ''

# A file with other hard links is refused: a new file in its place would split it from them.
cp mixed.txt linked.txt
ln linked.txt other-link.txt
run 2 fix --in-place linked.txt
grep -q 'linked.txt.*жёсткие ссылки' err || fail "a hard link: $(cat err)"
[ "$(stat -c %h linked.txt)" -eq 2 ] || fail "a hard link was split"
cmp -s linked.txt mixed.txt || fail "a file with another hard link was rewritten"

# A name as long as the file system allows.
long_name=$(printf 'x%.0s' $(seq 251)).txt
cp mixed.txt "$long_name"
run 0 fix --in-place "$long_name"
expect_file "$long_name" "$fixed"

# A binary file is refused before it is decoded, even where every byte reads as a letter.
printf '\x7FELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00>\x00\xCBo\xD4\n' >program
cp program program.orig
run 2 fix --in-place --encoding=koi8-r program
cmp -s program program.orig || fail "a binary under koi8-r was rewritten"
grep -q 'program.*двоичный' err || fail "a binary under koi8-r: $(cat err)"
run 2 fix --encoding=koi8-r program
expect_file out ''
# A ZIP (and a PDF) is no text either: its stored entries would be rewritten as text.
printf 'PK\x03\x04\x0A\x00\x00\x00\x00\x00\xCBo\xD4\n' >archive.zip
cp archive.zip archive.orig
run 2 fix --in-place --encoding=koi8-r archive.zip
cmp -s archive.zip archive.orig || fail "a ZIP under koi8-r was rewritten"

# A line of 2 MB without a space, of «процеcc» with two Latin c, is read in pieces cut only
# between words: cut between its c, a word would be fixed as «процеcc» or «процecc».
awk 'BEGIN { while (n < 2097152) { printf "процеcc,"; n += 13 } print "" }' >long-line.txt
run 0 fix long-line.txt
sed 's/c/с/g' long-line.txt | cmp -s out - || fail "a long line without spaces is not fixed whole"
run 1 check long-line.txt
words=$(grep -o 'процеcc' long-line.txt | wc -l)
[ "$(wc -l <out)" -eq "$words" ] && [ "$(tail -n 1 out | cut -d: -f1-3)" = "long-line.txt:1:$((8 * words - 7))" ] ||
  fail "check of a long line without spaces: $(wc -l <out) findings of $words, the last $(tail -n 1 out | cut -c1-40)"

if [ "$windows" -eq 1 ]; then
  # Windows refuses to replace a read-only file; its attributes are kept (cli_tests).
  cp mixed.txt read-only.txt
  chmod 444 read-only.txt
  run 2 fix --in-place read-only.txt
  grep -q 'read-only.txt.*только для чтения' err || fail "a read-only file: $(cat err)"
  cmp -s read-only.txt mixed.txt || fail "a read-only file was rewritten"
  no_temporary_files "fix --in-place"
  finish "write checks"
  exit
fi

# From here on the program runs by itself, to be timed out or signalled, in the language that
# run_program gives it.
program_itself=(env LC_ALL=ru_RU.UTF-8 LANGUAGE= "$program")

# A pipe, a device or a socket is refused at once, never read into a file.
mkfifo fifo
status=0
timeout 10 "${program_itself[@]}" fix --in-place fifo 2>err || status=$?
[ "$status" -eq 2 ] && grep -q 'fifo.*канал' err || fail "fix --in-place of a FIFO exited $status: $(cat err)"
[ -p fifo ] || fail "a FIFO was replaced"

# Owner, group, mode, ACL and extended attributes stay, as root gives them.
if [ "$(id -u)" -eq 0 ] && command -v setfacl >/dev/null && command -v setfattr >/dev/null; then
  cp mixed.txt owned.txt
  chown 1234:5678 owned.txt
  chmod 640 owned.txt
  if setfacl -m u:4321:r owned.txt 2>/dev/null && setfattr -n user.origin -v downloaded owned.txt; then
    acl=$(getfacl -cn owned.txt)
    run 0 fix --in-place owned.txt
    expect_file owned.txt "$fixed"
    [ "$(stat -c '%u:%g %a' owned.txt)" = "1234:5678 640" ] ||
      fail "owner and mode not kept: $(stat -c '%u:%g %a' owned.txt)"
    [ "$(getfacl -cn owned.txt)" = "$acl" ] || fail "ACL not kept: $(getfacl -cn owned.txt)"
    [ "$(getfattr --only-values -n user.origin owned.txt 2>/dev/null)" = downloaded ] ||
      fail "extended attribute not kept"
  else
    echo "skipped: this file system takes no ACL or extended attribute"
  fi
else
  echo "skipped: owner, ACL and extended attributes are kept only as root, with acl and attr"
fi

# 1,100 files under a limit of 1,024 open files: one temporary file is open at a time.
mkdir many
for i in $(seq 1100); do cp mixed.txt "many/$i.txt"; done
status=0
(ulimit -n 1024 && "${program_itself[@]}" fix --in-place many/*.txt 2>err) || status=$?
[ "$status" -eq 0 ] || fail "1,100 files under ulimit -n 1024 exited $status: $(tail -n 2 err)"
[ "$(cat many/*.txt | grep -c 'кот')" -eq 1100 ] || fail "not all of 1,100 files were fixed"

# A signal in the middle of a long fix leaves the file old or new, and no temporary file.
awk 'BEGIN { for (i = 0; i < 1000000; ++i) print "кoт и пёс, кот и пёс" }' >signalled.orig
sed 's/кoт/кот/' signalled.orig >signalled.fixed
for signal in INT TERM HUP KILL; do
  for delay in 0.05 0.2; do
    cp signalled.orig signalled.txt
    "${program_itself[@]}" fix --in-place signalled.txt 2>/dev/null &
    sleep "$delay"
    kill -s "$signal" $! 2>/dev/null
    wait $! 2>/dev/null
    cmp -s signalled.txt signalled.orig || cmp -s signalled.txt signalled.fixed ||
      fail "SIG$signal after ${delay}s left the file neither old nor new"
    no_temporary_files "SIG$signal after ${delay}s"
  done
done

# Where the file system has no unnamed temporary files, the temporary file has a name from the
# start; a signal removes it. LOOKALIKE_NO_TMPFILE is a library that makes O_TMPFILE fail.
if [ -n "${LOOKALIKE_NO_TMPFILE:-}" ]; then
  named=(env LD_PRELOAD="$LOOKALIKE_NO_TMPFILE" LC_ALL=ru_RU.UTF-8 LANGUAGE=
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$program")
  cp mixed.txt named.txt
  "${named[@]}" fix --in-place named.txt 2>err || fail "fix --in-place with a named temporary file: $(cat err)"
  expect_file named.txt "$fixed"
  no_temporary_files "fix --in-place with a named temporary file"
  for signal in INT TERM HUP; do
    cp signalled.orig signalled.txt
    "${named[@]}" fix --in-place signalled.txt 2>/dev/null &
    seen=
    for _ in $(seq 100); do
      seen=$(find . -maxdepth 1 -name '.lookalike-*')
      [ -z "$seen" ] || break
      sleep 0.01
    done
    kill -s "$signal" $! 2>/dev/null
    wait $! 2>/dev/null
    [ -n "$seen" ] || fail "no named temporary file was seen during the fix"
    cmp -s signalled.txt signalled.orig || cmp -s signalled.txt signalled.fixed ||
      fail "SIG$signal left the file neither old nor new"
    no_temporary_files "SIG$signal with a named temporary file"
  done
else
  echo "skipped: no library to take unnamed temporary files away (LOOKALIKE_NO_TMPFILE)"
fi

# A file another program truncates during the fix is left as that program left it. The
# truncation must land before the fix ends: tried a few times.
truncated=0
for attempt in 1 2 3 4 5; do
  cp signalled.orig changed.txt
  "${program_itself[@]}" fix --in-place changed.txt 2>err &
  sleep 0.1
  truncate -s 1M changed.txt
  status=0
  wait $! || status=$?
  if [ "$status" -eq 2 ]; then
    truncated=1
    head -c 1M signalled.orig | cmp -s changed.txt - || fail "a truncated file was not left as it was"
    grep -q 'changed.txt.*другая программа' err || fail "a truncated file: $(cat err)"
    break
  fi
  head -c 1M signalled.fixed | cmp -s changed.txt - || fail "a truncation after the fix: neither"
done
[ "$truncated" -eq 1 ] || fail "a file truncated during the fix was replaced anyway, five times"
no_temporary_files "fix --in-place"

finish "write checks"
