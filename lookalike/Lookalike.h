#pragma once

// Look-alike letters: Cyrillic and Latin letters that share a shape, and the Latin alphabet.
// Every function works on Windows-1251 byte strings (std::string) and on UTF-16 strings
// (std::u16string); characters are compared by their codes only.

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

// Puts replacement[j] wherever find[j] stands in text, in place; every other character stays.
// Where a letter occurs twice in find, its first index wins. Pairs beyond the shorter of
// find and replacement are ignored.
void ReplaceSimilar(std::string& text, std::string_view find, std::string_view replacement);
void ReplaceSimilar(std::u16string& text, std::u16string_view find,
                    std::u16string_view replacement);

// True when c occurs in alphabet.
bool IsLatChar(char c, std::string_view alphabet);
bool IsLatChar(char16_t c, std::u16string_view alphabet);

// The number of positions of text whose character occurs in alphabet.
std::size_t CountLat(std::string_view text, std::string_view alphabet);
std::size_t CountLat(std::u16string_view text, std::u16string_view alphabet);

}  // namespace lookalike
