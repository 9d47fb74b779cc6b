# What the command line's benches share; sourced, with $work the run's scratch folder.

# russian_prose FILE MEGABYTES: that many megabytes of Russian prose (Debian's fortunes-ru,
# repeated, with a Latin letter slipped into a word every fourth line), cut at a character's end.
russian_prose() {
  local text=$1 size=$(($2 << 20))
  local seed=$work/seed.txt
  find /usr/share/games/fortunes/ru -type f ! -name '*.dat' -print0 | sort -z | xargs -0 cat |
    awk 'NR % 4 == 0 { sub(/о/, "o") } { print }' >"$seed"
  : >"$text"
  while [ "$(stat -c %s "$text")" -lt "$size" ]; do
    cat "$seed" >>"$text"
  done
  truncate -s "$size" "$text"
  printf '\n' >>"$text"
  LC_ALL=C.UTF-8 iconv -c -f UTF-8 -t UTF-8 "$text" >"$text.clean" && mv "$text.clean" "$text"
}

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
