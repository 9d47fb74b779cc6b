#pragma once

// Look-alike letters: Cyrillic and Latin letters that share a shape, and the Latin alphabet.
// Every function works on Windows-1251 byte strings (std::string) and on UTF-16 strings
// (std::u16string); characters are compared by their codes only.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace lookalike {

// The sixteen look-alike pairs, Cyrillic and Latin letter at the same index, and the Latin
// alphabet, in the order of the keys of a QWERTY keyboard.
inline constexpr std::u16string_view kRusSimilar = u"ехаросЕНХАРОСКМТ";
inline constexpr std::u16string_view kLatSimilar = u"exapocEHXAPOCKMT";
inline constexpr std::u16string_view kLatLetters =
    u"qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";

template <class CharT>
concept TextChar = std::same_as<CharT, char> || std::same_as<CharT, char16_t>;

// Puts replacement[j] wherever find[j] stands in text; every other character stays.
// Where a letter occurs twice in find, its first index wins. Pairs beyond the shorter of
// find and replacement are ignored.
template <TextChar CharT>
void ReplaceSimilar(std::basic_string<CharT>& text, const std::basic_string<CharT>& find,
                    const std::basic_string<CharT>& replacement);

// True when c occurs in alphabet.
template <TextChar CharT>
bool IsLatChar(CharT c, const std::basic_string<CharT>& alphabet);

// The number of positions of text whose character occurs in alphabet.
template <TextChar CharT>
std::size_t CountLat(const std::basic_string<CharT>& text,
                     const std::basic_string<CharT>& alphabet);

}  // namespace lookalike
