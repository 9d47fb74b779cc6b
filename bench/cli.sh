#!/bin/bash
# The command line on 100 MB of Russian prose (Debian's fortunes-ru, repeated, with a Latin
# letter slipped into a word every fourth line), against `wc -m` under a UTF-8 locale and a
# grep that finds a Cyrillic letter beside a Latin one, on the same file in one run: the best
# of three for each. Prints the ratios and the peak memory of each command, and of check on a
# text in which nearly every word mixes alphabets.
# Usage: cli.sh PROGRAM [MEGABYTES]
set -eu

program=$(realpath "$1")
megabytes=${2:-100}
fortunes=/usr/share/games/fortunes/ru
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$work/text.txt

seed=$work/seed.txt
find "$fortunes" -type f ! -name '*.dat' -print0 | sort -z | xargs -0 cat |
  awk 'NR % 4 == 0 { sub(/о/, "o") } { print }' >"$seed"
while [ "$(stat -c %s "$text" 2>/dev/null || echo 0)" -lt $((megabytes << 20)) ]; do
  cat "$seed" >>"$text"
done
truncate -s $((megabytes << 20)) "$text"
# Cut at a character's end, not in the middle of one.
printf '\n' >>"$text"
LC_ALL=C.UTF-8 iconv -c -f UTF-8 -t UTF-8 "$text" >"$text.clean" && mv "$text.clean" "$text"

# Output goes to a file: GNU grep stops at the first match when it sees its output is /dev/null.
seconds() {  # the best of three runs of a command, in seconds
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >"$work/out" || true
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{ print (b == "" || $1 < b) ? $1 : b }')
  done
  echo "$best"
}

peak_mb() {  # the peak resident memory of one run, in MB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1 | awk '{ printf "%.1f", $1 / 1024 }'
}

export LC_ALL=C.UTF-8
wc_m=$(seconds wc -m "$text")
grep_p=$(seconds grep -cP '\p{Cyrillic}\p{Latin}|\p{Latin}\p{Cyrillic}' "$text")
check=$(seconds "$program" check "$text")
fix=$(seconds "$program" fix "$text")
ratio() { echo "$1 / $2" | bc -l | awk '{ printf "%.3f", $1 }'; }

echo "cli_text_mb ${megabytes}"
echo "cli_mixed_words_found $("$program" check "$text" | wc -l)"
echo "s_wc_m_${megabytes}mb $wc_m"
echo "s_grep_p_${megabytes}mb $grep_p"
echo "s_check_${megabytes}mb $check"
echo "s_fix_${megabytes}mb $fix"
echo "check_vs_wc_m_${megabytes}mb $(ratio "$check" "$wc_m")"
echo "fix_vs_wc_m_${megabytes}mb $(ratio "$fix" "$wc_m")"
echo "check_vs_grep_p_${megabytes}mb $(ratio "$check" "$grep_p")"
echo "peak_mb_check_${megabytes}mb $(peak_mb "$program" check "$text")"
echo "peak_mb_fix_${megabytes}mb $(peak_mb "$program" fix "$text")"
# The same text with every Cyrillic о Latin: nearly every word mixes alphabets, and the report is
# longer than the text.
sed 's/о/o/g' "$text" >"$work/all-mixed.txt"
echo "peak_mb_check_all_mixed_${megabytes}mb $(peak_mb "$program" check "$work/all-mixed.txt")"
