#include "lookalike/Alphabets.h"

#include <array>
#include <string_view>

namespace lookalike {
namespace {

struct ClassFrom {
  char16_t first;
  CharClass charClass;
};

constexpr ClassFrom kClassFrom[] = {
#include "lookalike/CharClasses.inc"
};

const std::array<CharClass, 0x10000>& ClassTable() {
  static const auto table = [] {
    std::array<CharClass, 0x10000> classes{};
    for (std::size_t row = 0; row < std::size(kClassFrom); ++row) {
      const std::size_t end = row + 1 < std::size(kClassFrom) ? kClassFrom[row + 1].first : 0x10000;
      for (std::size_t c = kClassFrom[row].first; c < end; ++c)
        classes[c] = kClassFrom[row].charClass;
    }
    return classes;
  }();
  return table;
}

// Letters of one shape in the three alphabets, after Unicode's confusables data (UTS #39,
// confusables.txt, as ICU's spoof checker reads it: each pair has one skeleton), narrowed to the
// swaps seen in Russian text. к/k is the one pair beyond that data: the same shape in the sans
// faces that texts are read in. A row's Cyrillic side is what a Latin or Greek letter becomes;
// Russian rows come first, so that they win where a letter is in two rows.
struct Lookalike {
  std::u16string_view cyrillic;
  char16_t latin;
  char16_t greek;
};

constexpr Lookalike kLookalikes[] = {
    {u"А", u'A', u'Α'},
    {u"В", u'B', u'Β'},
    {u"Г", 0, u'Γ'},
    {u"Е", u'E', u'Ε'},
    {u"Ё", u'Ë', 0},
    {u"К", u'K', u'Κ'},
    {u"Л", 0, u'Λ'},
    {u"М", u'M', u'Μ'},
    {u"Н", u'H', u'Η'},
    {u"О", u'O', u'Ο'},
    {u"П", 0, u'Π'},
    {u"Р", u'P', u'Ρ'},
    {u"С", u'C', u'Ϲ'},
    {u"Т", u'T', u'Τ'},
    {u"У", u'Y', u'Υ'},
    {u"Ф", 0, u'Φ'},
    {u"Х", u'X', u'Χ'},
    {u"а", u'a', u'α'},
    {u"е", u'e', 0},
    {u"ё", u'ë', 0},
    {u"к", u'k', u'κ'},
    {u"о", u'o', u'ο'},
    {u"п", 0, u'π'},
    {u"р", u'p', u'ρ'},
    {u"с", u'c', u'ϲ'},
    {u"у", u'y', u'γ'},
    {u"ф", 0, u'φ'},
    {u"х", u'x', 0},
    // The vowels with a stress accent, as people type them with a Latin layout.
    {u"А\u0301", u'Á', 0},
    {u"Е\u0301", u'É', 0},
    {u"О\u0301", u'Ó', 0},
    {u"У\u0301", u'Ý', 0},
    {u"а\u0301", u'á', 0},
    {u"е\u0301", u'é', 0},
    {u"о\u0301", u'ó', 0},
    {u"у\u0301", u'ý', 0},
    // Letters of other Cyrillic alphabets: look-alikes only for a word that turns Latin.
    {u"І", u'I', 0},
    {u"Ӏ", u'I', 0},
    {u"Ј", u'J', 0},
    {u"Ѕ", u'S', 0},
    {u"Ү", u'Y', 0},
    {u"Ѵ", u'V', 0},
    {u"Ԝ", u'W', 0},
    {u"і", u'i', 0},
    {u"ӏ", u'i', 0},
    {u"ј", u'j', 0},
    {u"ѕ", u's', 0},
    {u"һ", u'h', 0},
    {u"ԁ", u'd', 0},
    {u"ԛ", u'q', 0},
    {u"ԝ", u'w', 0},
    {u"ү", u'y', 0},
    {u"ѵ", u'v', 0},
};

constexpr std::uint8_t kNoRow = 0xFF;
static_assert(std::size(kLookalikes) < kNoRow);

// Each letter's row, for the letters of the table: Cyrillic ones by their one code unit.
const std::array<std::uint8_t, 0x10000>& RowTable() {
  static const auto table = [] {
    std::array<std::uint8_t, 0x10000> rows;
    rows.fill(kNoRow);
    const auto mark = [&](char16_t c, std::size_t row) {
      if (c != 0 && rows[c] == kNoRow) rows[c] = static_cast<std::uint8_t>(row);
    };
    for (std::size_t row = 0; row < std::size(kLookalikes); ++row) {
      const Lookalike& letters = kLookalikes[row];
      if (letters.cyrillic.size() == 1) mark(letters.cyrillic[0], row);
      mark(letters.latin, row);
      mark(letters.greek, row);
    }
    return rows;
  }();
  return table;
}

// Fullwidth Latin letters are looked up as the letters they widen.
char16_t Narrowed(char16_t c) {
  constexpr char16_t kFullwidthOffset = 0xFF21 - u'A';
  if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) {
    return static_cast<char16_t>(c - kFullwidthOffset);
  }
  return c;
}

// Bytes 0x80-0xBF of Windows-1251; 0xC0-0xFF are А-я in order.
constexpr char16_t kWindows1251High[64] = {
    u'Ђ', u'Ѓ', u'‚', u'ѓ', u'„', u'…', u'†',   u'‡', u'€', u'‰', u'Љ', u'‹',   u'Њ',
    u'Ќ', u'Ћ', u'Џ', u'ђ', u'‘', u'’', u'“',   u'”', u'•', u'–', u'—', 0xFFFD, u'™',
    u'љ', u'›', u'њ', u'ќ', u'ћ', u'џ', 0x00A0, u'Ў', u'ў', u'Ј', u'¤', u'Ґ',   u'¦',
    u'§', u'Ё', u'©', u'Є', u'«', u'¬', 0x00AD, u'®', u'Ї', u'°', u'±', u'І',   u'і',
    u'ґ', u'µ', u'¶', u'·', u'ё', u'№', u'є',   u'»', u'ј', u'Ѕ', u'ѕ', u'ї',
};

}  // namespace

CharClass ClassOf(char16_t c) { return ClassTable()[c]; }

std::optional<Alphabet> AlphabetOf(char16_t c) {
  switch (ClassOf(c)) {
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

bool IsRussianLetter(char16_t c) { return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё'; }

std::u16string LookalikeIn(Alphabet alphabet, char16_t c) {
  const std::uint8_t row = RowTable()[Narrowed(c)];
  if (row == kNoRow) return {};
  const Lookalike& letters = kLookalikes[row];
  switch (alphabet) {
    case Alphabet::Cyrillic:
      if (!IsRussianLetter(letters.cyrillic[0])) return {};
      return std::u16string(letters.cyrillic);
    case Alphabet::Latin:
      return letters.latin == 0 ? std::u16string() : std::u16string(1, letters.latin);
    case Alphabet::Greek:
      return letters.greek == 0 ? std::u16string() : std::u16string(1, letters.greek);
  }
  return {};
}

char16_t FromWindows1251(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xC0) return kWindows1251High[byte - 0x80];
  return static_cast<char16_t>(u'А' + (byte - 0xC0));
}

std::optional<unsigned char> ToWindows1251(char16_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c >= u'А' && c <= u'я') return static_cast<unsigned char>(0xC0 + (c - u'А'));
  for (unsigned char i = 0; i < 64; ++i) {
    if (kWindows1251High[i] == c && c != 0xFFFD) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace lookalike
