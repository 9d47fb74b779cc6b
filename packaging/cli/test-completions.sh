#!/bin/bash
# Usage: test-completions.sh FOLDER
# Loads the completions in FOLDER into each shell that is installed and asks each for what it
# offers after a few command lines; every shell must offer the same words.
set -uo pipefail

folder="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
touch "$work/notes.md"
cd "$work" || exit 1
failures=0
fail() {
  echo "test-completions: $*" >&2
  failures=$((failures + 1))
}

# The words offered after a command line that ends in a word being typed, one a line.
bash_offers() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    compopt() { :; }  # outside a real completion it has nothing to set
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    _lookalike lookalike "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' bash "$folder/lookalike.bash" "$1"
}
fish_offers() {
  fish --no-config -c "source '$folder/lookalike.fish'; complete -C '$1'" | cut -f1
}

# A line, and words that must be among what is offered after it, and words that must not; an
# option's value is compared without the option, an option without its "=".
cases=(
  "lookalike |check fix text to-latin to-cyrillic count|notes.md"
  "lookalike to-|to-latin to-cyrillic|check"
  "lookalike check --f|--format|--in-place"
  "lookalike fix --in|--in-place|"
  "lookalike check --in||--in-place"
  "lookalike check --encoding=cp|cp1251 cp866|utf-8"
  "lookalike check --format=|text json sarif github|"
  "lookalike check no|notes.md|"
)
shells=(bash)
command -v fish >/dev/null && shells+=(fish)
for shell in "${shells[@]}"; do
  for row in "${cases[@]}"; do
    IFS='|' read -r line present absent <<<"$row"
    offered="$("${shell}_offers" "$line" | sed -E 's/^--(encoding|format)=(.)/\2/; s/=$//')"
    for word in $present; do
      grep -qxF -- "$word" <<<"$offered" ||
        fail "$shell offers no '$word' after '$line' but: $(echo $offered)"
    done
    for word in $absent; do
      grep -qxF -- "$word" <<<"$offered" && fail "$shell offers '$word' after '$line'"
    done
  done
done

# zsh: the function is found for the command and parses.
if command -v zsh >/dev/null; then
  zsh -n "$folder/_lookalike" || fail "zsh cannot parse _lookalike"
  found="$(zsh -fc "fpath=('$folder' \$fpath); autoload -Uz compinit; compinit -u -D; print -r -- \$_comps[lookalike]")"
  [ "$found" = _lookalike ] || fail "zsh does not complete lookalike with _lookalike ('$found')"
  shells+=(zsh)
fi
echo "test-completions: ${shells[*]}: $failures failed"
[ "$failures" -eq 0 ]
