#!/bin/sh
# Writes the word-decision dictionary's words (lookalike/Dictionary.cpp) from Debian's Hunspell
# dictionaries: every form of every Russian and English word written wholly in letters that
# have a look-alike in the other alphabet, the only words whose alphabet their letters cannot
# settle. Each letter is written as the Latin one of its pair, so that both languages share one
# spelling: «сахар» is "caxap". The words keep their dictionary's case; sorted bytewise.
# Usage: dictionary-words.sh UNMUNCH HUNSPELL_DIR OUTPUT
set -eu
unmunch=$1
dir=$2
output=$3
export LC_ALL=C.UTF-8

# The forms of one dictionary, filtered to the letters given and respelled, as C++ literals.
words() {
  "$unmunch" "$dir/$1.dic" "$dir/$1.aff" 2>/dev/null | grep -x "[$2][$2]*" | sed "$3" |
    LC_ALL=C sort -u | sed 's/.*/    "&",/'
}

{
  echo "// Made by lookalike/tools/dictionary-words.sh from $dir: do not edit."
  echo "constexpr std::string_view kRussianWords[] = {"
  words ru_RU 'авекмнорстухАВЕКМНОРСТУХ' 'y/авекмнорстухАВЕКМНОРСТУХ/abekmhopctyxABEKMHOPCTYX/'
  echo "};"
  echo "constexpr std::string_view kEnglishWords[] = {"
  words en_US 'abcehkmoptxyABCEHKMOPTXY' ''
  echo "};"
} >"$output.new"
mv "$output.new" "$output"
