#pragma once

// The word-decision dictionary: the Russian and English words written wholly in letters that
// have a look-alike in the other alphabet, which their letters alone cannot settle. Made from
// Debian's Hunspell dictionaries when the program is built; consulted only by the word
// decisions.

#include <string_view>

namespace lookalike {

enum class Language { Russian, English };

// Whether the word, in whatever alphabets its letters are written, spells a word of the
// language letter for letter through the look-alike pairs: «Bce» and «Всe» both spell «все».
// A word in small letters matches in any case, a capitalised one capitalised or in capitals,
// one in capitals only so; false for a word with a letter outside the pairs.
bool SpellsWordOf(Language language, std::u16string_view word);

}  // namespace lookalike
