#pragma once

// A word that mixes alphabets, as check finds it: what every output format is made of.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "lookalike/Words.h"

namespace cli {

struct FoundLetter {
  std::string_view letter;  // UTF-8; a zero-width character by its code point, «U+200B»
  // None for a letter of another script or a zero-width character.
  std::optional<lookalike::Alphabet> alphabet;
};

// All text in UTF-8; the views are valid as long as the finding is handed on.
struct Finding {
  std::string_view path;
  std::size_t line = 0;    // from 1
  std::size_t column = 0;  // from 1, in characters
  std::string_view word;
  // The alphabet the word is written in once fixed, and the word so fixed; no alphabet when the
  // word cannot be decided.
  std::optional<lookalike::Alphabet> alphabet;
  std::string_view suggestion;
  // The letters the fix rewrites, or, in a word that cannot be decided, the ones that keep it
  // from being decided, in the order of the word.
  std::span<const FoundLetter> letters;

  bool Decided() const { return alphabet.has_value(); }
};

}  // namespace cli
