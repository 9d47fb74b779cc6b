#!/bin/bash
# The command line on 100 MB of Russian prose (Debian's fortunes-ru, repeated, with a Latin
# letter slipped into a word every fourth line), against `wc -m` under a UTF-8 locale, and
# against a grep and Debian's ripgrep that find a Cyrillic letter beside a Latin one, on the
# same file in one run: the best of three for each, in wall time and in CPU time (user and
# system). Then check of a tree of 10,000 Markdown files of a few KB each, cut from the same
# prose, against ripgrep on that tree, and on that tree as a git repository. Prints the ratios
# and the peak memory of each command, and of check on a text in which nearly every word mixes
# alphabets.
# Usage: cli.sh PROGRAM [MEGABYTES]
set -eu

program=$(realpath "$1")
megabytes=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$work/text.txt

# shellcheck source=bench/prose.sh
. "$(dirname "$0")/prose.sh"
russian_prose "$text" "$megabytes"

# The best wall time and the best CPU time (user and system) of three runs, in seconds.
wall_and_cpu() {
  local best_wall= best_cpu= TIMEFORMAT='%3R %3U %3S' line
  for _ in 1 2 3; do
    line=$({ time "$@" >"$work/out" 2>/dev/null || true; } 2>&1)
    read -r wall user system <<<"$line"
    best_wall=$(awk -v b="$best_wall" -v t="$wall" 'BEGIN { print (b == "" || t < b) ? t : b }')
    best_cpu=$(awk -v b="$best_cpu" -v t="$user" -v s="$system" \
      'BEGIN { t += s; printf "%.3f", (b == "" || t < b) ? t : b }')
  done
  echo "$best_wall $best_cpu"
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
mixed='\p{Cyrillic}\p{Latin}|\p{Latin}\p{Cyrillic}'
read -r rg_wall rg_cpu <<<"$(wall_and_cpu rg -c "$mixed" "$text")"
read -r check_wall check_cpu <<<"$(wall_and_cpu "$program" check "$text")"

echo "cli_text_mb ${megabytes}"
echo "cli_mixed_words_found $("$program" check "$text" | wc -l)"
echo "s_wc_m_${megabytes}mb $wc_m"
echo "s_grep_p_${megabytes}mb $grep_p"
echo "s_check_${megabytes}mb $check"
echo "s_fix_${megabytes}mb $fix"
echo "check_vs_wc_m_${megabytes}mb $(ratio "$check" "$wc_m")"
echo "fix_vs_wc_m_${megabytes}mb $(ratio "$fix" "$wc_m")"
echo "check_vs_grep_p_${megabytes}mb $(ratio "$check" "$grep_p")"
echo "s_rg_c_${megabytes}mb $rg_wall"
echo "s_cpu_rg_c_${megabytes}mb $rg_cpu"
echo "s_check_${megabytes}mb_wall $check_wall"
echo "s_cpu_check_${megabytes}mb $check_cpu"
echo "check_vs_rg_c_wall_${megabytes}mb $(ratio "$check_wall" "$rg_wall") (goal at most 0.5)"
echo "check_vs_rg_c_cpu_${megabytes}mb $(ratio "$check_cpu" "$rg_cpu") (goal at most 1)"
echo "peak_mb_check_${megabytes}mb $(peak_mb "$program" check "$text")"
echo "peak_mb_fix_${megabytes}mb $(peak_mb "$program" fix "$text")"
# The same text with every Cyrillic о Latin: nearly every word mixes alphabets, and the report is
# longer than the text.
sed 's/о/o/g' "$text" >"$work/all-mixed.txt"
echo "peak_mb_check_all_mixed_${megabytes}mb $(peak_mb "$program" check "$work/all-mixed.txt")"

# A tree of 10,000 Markdown files of about 3 KB each, a hundred to a folder, cut from the prose.
tree=$work/tree
mkdir -p "$tree"
head -c $((10000 * 3 * 1024)) "$text" | sed '$d' >"$work/tree.txt"  # whole lines only
split -n l/100 -a 2 -d "$work/tree.txt" "$work/folder-"
for folder in "$work"/folder-*; do
  mkdir "$tree/${folder##*-}"
  split -n l/100 -a 2 -d --additional-suffix=.md "$folder" "$tree/${folder##*-}/note-"
done
echo "cli_tree_files $(find "$tree" -name '*.md' | wc -l)"
read -r rg_tree_wall rg_tree_cpu <<<"$(wall_and_cpu rg -c "$mixed" "$tree")"
echo "s_rg_c_tree $rg_tree_wall"
echo "s_cpu_rg_c_tree $rg_tree_cpu"
status=0
"$program" check "$tree" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 1 ]; then
  echo "check_tree: exit $status, not 1: $(head -c 200 "$work/err")"
else
  read -r check_tree_wall check_tree_cpu <<<"$(wall_and_cpu "$program" check "$tree")"
  echo "cli_tree_mixed_words_found $(wc -l <"$work/out")"
  echo "s_check_tree $check_tree_wall"
  echo "s_cpu_check_tree $check_tree_cpu"
  echo "check_vs_rg_c_tree $(ratio "$check_tree_wall" "$rg_tree_wall") (goal at most 1)"
fi

# The same tree as a git repository with a .gitignore at its top, whose rules libgit2 is asked
# about for each file.
git_tree=$work/tree-git
cp -r "$tree" "$git_tree"
git -C "$git_tree" init -q
printf '*.tmp\n' >"$git_tree/.gitignore"
read -r rg_git_wall rg_git_cpu <<<"$(wall_and_cpu rg -c "$mixed" "$git_tree")"
read -r check_git_wall check_git_cpu <<<"$(wall_and_cpu "$program" check "$git_tree")"
echo "s_rg_c_git_tree $rg_git_wall"
echo "s_cpu_rg_c_git_tree $rg_git_cpu"
echo "s_check_git_tree $check_git_wall"
echo "s_cpu_check_git_tree $check_git_cpu"
echo "check_vs_rg_c_git_tree $(ratio "$check_git_wall" "$rg_git_wall") (goal at most 1)"
