#include "lookalike/Dictionary.h"

#include "lookalike/Alphabets.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace lookalike {
namespace {

#include "DictionaryWords.inc"

// The Latin letter of each pair a letter is in, a Greek or fullwidth one by its Latin look-alike;
// none outside the pairs. Ё is Е, as the Russian dictionary writes it; no English word has it.
std::optional<char> SpellingOf(Language language, char16_t c) {
  constexpr std::u16string_view kCyrillic = u"авекмнорстухАВЕКМНОРСТУХёЁëË";
  constexpr std::string_view kLatin = "abekmhopctyxABEKMHOPCTYXeEeE";
  constexpr std::size_t kLetterYo = 24;
  const std::size_t at = kCyrillic.find(c);
  if (at != std::u16string_view::npos) {
    if (at >= kLetterYo && language == Language::English) return std::nullopt;
    return kLatin[at];
  }
  const std::u16string_view latin =
      c < 0x80 ? std::u16string_view(&c, 1) : LookalikeIn(Alphabet::Latin, c);
  if (latin.size() != 1 || latin[0] >= 0x80) return std::nullopt;
  const char letter = static_cast<char>(latin[0]);
  if (kLatin.find(letter) == std::string_view::npos) return std::nullopt;
  return letter;
}

// The words of a language, sorted bytewise as made.
template <std::size_t N>
bool Holds(const std::string_view (&words)[N], std::string_view word) {
  return std::binary_search(std::begin(words), std::end(words), word);
}

bool Holds(Language language, std::string_view word) {
  return language == Language::Russian ? Holds(kRussianWords, word) : Holds(kEnglishWords, word);
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// The word in small letters, and with only its first letter capital.
std::string Lowered(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(), Lower);
  return word;
}

std::string Capitalised(std::string word) {
  std::transform(word.begin() + 1, word.end(), word.begin() + 1, Lower);
  return word;
}

}  // namespace

bool SpellsWordOf(Language language, std::u16string_view word) {
  std::string spelling;
  for (const char16_t c : word) {
    const std::optional<char> letter = SpellingOf(language, c);
    if (!letter) return false;
    spelling += *letter;
  }
  if (spelling.empty()) return false;
  const bool capitalised = IsUpper(spelling[0]);
  const bool capitals = std::all_of(spelling.begin(), spelling.end(), IsUpper);
  const bool tailSmall = std::none_of(spelling.begin() + 1, spelling.end(), IsUpper);
  if (Holds(language, spelling)) return true;
  if (capitalised && (tailSmall || capitals) && Holds(language, Lowered(spelling))) return true;
  return capitals && Holds(language, Capitalised(spelling));
}

}  // namespace lookalike
