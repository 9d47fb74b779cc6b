#pragma once

// What each character is to the word logic, and the table of look-alike letters.

#include <cstdint>
#include <optional>
#include <string>

#include "lookalike/Words.h"

namespace lookalike {

enum class CharClass : std::uint8_t {
  Separator,  // ends a word: spaces, punctuation, symbols
  LineBreak,  // ends a word and the stretch its neighbours are looked for in
  Digit,
  Joiner,  // a combining mark or a format character: part of the word it stands in
  Cyrillic,
  Latin,
  Greek,
  OtherLetter,
};

// Characters outside the Basic Multilingual Plane (surrogates) are separators.
CharClass ClassOf(char16_t c);

// The alphabet of a Cyrillic, Latin or Greek letter.
std::optional<Alphabet> AlphabetOf(char16_t c);

bool IsRussianLetter(char16_t c);

// The letter that looks like c in the alphabet, as written there (a Latin vowel with a stress
// accent becomes the Cyrillic vowel followed by U+0301); empty when there is none. A word that
// turns Cyrillic only ever gets Russian letters.
std::u16string LookalikeIn(Alphabet alphabet, char16_t c);

// Windows-1251: the character of each byte (U+FFFD for the one byte it leaves unmapped), and
// the byte of a character, when it has one.
char16_t FromWindows1251(unsigned char byte);
std::optional<unsigned char> ToWindows1251(char16_t c);

}  // namespace lookalike
