#pragma once

// What each character is to the word logic, and the table of look-alike letters.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lookalike/Words.h"

namespace lookalike {

enum class CharClass : std::uint8_t {
  Separator,  // ends a word: spaces, punctuation, symbols
  LineBreak,  // ends a word and the stretch its neighbours are looked for in
  Digit,
  Joiner,     // a combining mark or a format character: part of the word it stands in
  Invisible,  // a zero-width character: part of the word, and reported inside one
  Cyrillic,
  Latin,
  Greek,
  ForeignLetter,  // of a script that has look-alikes of Latin and Cyrillic letters (Armenian)
  OtherLetter,
};

// The class of every code unit, made when the program is compiled.
extern const std::array<CharClass, 0x10000> kCharClasses;

// Characters outside the Basic Multilingual Plane (surrogates) are separators, but for the
// mathematical letters, whose lead surrogate is a foreign letter and trail a joiner. Asked of
// every character of a text, so it is a lookup the compiler can inline.
inline CharClass ClassOf(char16_t c) { return kCharClasses[c]; }

// The alphabet of a class of letters: Cyrillic, Latin and Greek; none for the rest.
inline std::optional<Alphabet> AlphabetOf(CharClass c) {
  switch (c) {
    case CharClass::Cyrillic:
      return Alphabet::Cyrillic;
    case CharClass::Latin:
      return Alphabet::Latin;
    case CharClass::Greek:
      return Alphabet::Greek;
    default:
      return std::nullopt;
  }
}

inline std::optional<Alphabet> AlphabetOf(char16_t c) { return AlphabetOf(ClassOf(c)); }

bool IsRussianLetter(char16_t c);

// The letter that looks like c in the alphabet, as written there (a Latin vowel with a stress
// accent becomes the Cyrillic vowel followed by U+0301); empty when there is none. A word that
// turns Cyrillic only ever gets Russian letters.
std::u16string_view LookalikeIn(Alphabet alphabet, char16_t c);

// The letter of a mathematical one (𝐌, 𝑜: a surrogate pair led by U+D835), Latin or Greek, as
// one code unit; none for any other unit at `at`, a mathematical digit or symbol, or a pair cut
// short.
std::u16string_view MathematicalLetterAt(std::u16string_view text, std::size_t at);

// LookalikeIn for the unit at `at` of text, which may lead a mathematical letter: that one looks
// like its own letter in that letter's alphabet.
std::u16string_view LookalikeAt(Alphabet alphabet, std::u16string_view text, std::size_t at);

// How many code units the character at `at` takes: two for a surrogate pair, else one.
inline std::size_t UnitsOfCharacterAt(std::u16string_view text, std::size_t at) {
  const auto isLead = [](char16_t c) { return (c & 0xFC00) == 0xD800; };
  const auto isTrail = [](char16_t c) { return (c & 0xFC00) == 0xDC00; };
  return isLead(text[at]) && at + 1 < text.size() && isTrail(text[at + 1]) ? 2 : 1;
}

// Windows-1251: the character of each byte (U+FFFD for the one byte it leaves unmapped), and
// the byte of a character, when it has one.
char16_t FromWindows1251(unsigned char byte);
std::optional<unsigned char> ToWindows1251(char16_t c);

}  // namespace lookalike
