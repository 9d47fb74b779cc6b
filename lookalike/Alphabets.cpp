#include "lookalike/Alphabets.h"

#include <algorithm>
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

// Letters of one shape in the three alphabets, after Unicode's confusables data (UTS #39,
// confusables.txt, as ICU's spoof checker reads it: each pair has one skeleton; ICU 72, Unicode
// 15.0, on Debian 12), narrowed to the swaps seen in Russian text. Small к has no Latin double
// there (its shape is κ's, not k's), so «cpoк» is Russian. The letters of Armenian and Cherokee
// that the same data gives these shapes stand beside them. A row's Cyrillic side is what a Latin,
// Greek or other letter becomes; Russian rows come first, so that they win where a letter is in two
// rows.
struct Lookalike {
  std::u16string_view cyrillic;
  std::u16string_view latin;
  std::u16string_view greek;
  std::u16string_view others = {};  // letters of other scripts, one code unit each
};

constexpr Lookalike kLookalikes[] = {
    {u"А", u"A", u"Α", u"\u13AA"},
    {u"В", u"B", u"Β", u"\u13F4"},
    {u"Г", u"", u"Γ"},
    {u"Е", u"E", u"Ε", u"\u13AC"},
    {u"Ё", u"Ë", u""},
    {u"К", u"K", u"Κ", u"\u13E6"},
    {u"Л", u"", u"Λ"},
    {u"М", u"M", u"Μ", u"\u13B7"},
    {u"Н", u"H", u"Η", u"\u13BB"},
    {u"О", u"O", u"Ο", u"\u0555"},
    {u"П", u"", u"Π"},
    {u"Р", u"P", u"Ρ", u"\u13E2"},
    {u"С", u"C", u"Ϲ", u"\u13DF"},
    {u"Т", u"T", u"Τ", u"\u13A2"},
    {u"У", u"Y", u"Υ", u"\u13A9\u13BD"},
    {u"Ф", u"", u"Φ"},
    {u"Х", u"X", u"Χ"},
    {u"а", u"a", u"α"},
    {u"е", u"e", u""},
    {u"ё", u"ë", u""},
    {u"к", u"", u"κ", u"\uABB6"},
    {u"о", u"o", u"ο", u"\u0585"},
    {u"п", u"", u"π"},
    {u"р", u"p", u"ρ"},
    {u"с", u"c", u"ϲ", u"\uABAF"},
    {u"у", u"y", u"γ"},
    {u"ф", u"", u"φ"},
    {u"х", u"x", u""},
    // The vowels with a stress accent, as people type them with a Latin layout.
    {u"А\u0301", u"Á", u""},
    {u"Е\u0301", u"É", u""},
    {u"О\u0301", u"Ó", u""},
    {u"У\u0301", u"Ý", u""},
    {u"а\u0301", u"á", u""},
    {u"е\u0301", u"é", u""},
    {u"о\u0301", u"ó", u""},
    {u"у\u0301", u"ý", u""},
    // Letters of other Cyrillic alphabets: look-alikes only for a word that turns Latin.
    {u"І", u"I", u""},
    {u"Ӏ", u"I", u""},
    {u"Ј", u"J", u"", u"\u13AB"},
    {u"Ѕ", u"S", u"", u"\u054F\u13DA\u13D5"},
    {u"Ү", u"Y", u""},
    {u"Ѵ", u"V", u"", u"\u13D9"},
    {u"Ԝ", u"W", u"", u"\u13B3\u13D4"},
    {u"і", u"i", u"", u"\u13A5\uAB75"},
    {u"ӏ", u"i", u""},
    {u"ј", u"j", u""},
    {u"ѕ", u"s", u"", u"\uABAA"},
    {u"һ", u"h", u"", u"\u0570\u13C2"},
    {u"ԁ", u"d", u"", u"\u13E7"},
    {u"ԛ", u"q", u"", u"\u0563\u0566"},
    {u"ԝ", u"w", u"", u"\u0561\uAB83"},
    {u"ү", u"y", u""},
    {u"ѵ", u"v", u"", u"\uABA9"},
    {u"м", u"", u"", u"\uAB87"},
    {u"н", u"", u"", u"\uAB8B"},
    {u"т", u"", u"", u"\uAB72"},
    // Latin letters with look-alikes in those scripts only.
    {u"", u"n", u"", u"\u0578\u057C"},
    {u"", u"u", u"", u"\u057D"},
    {u"", u"g", u"", u"\u0581"},
    {u"", u"f", u"", u"\u0584"},
    {u"", u"b", u"", u"\u13CF"},
    {u"", u"r", u"", u"\uAB81"},
    {u"", u"z", u"", u"\uAB93"},
    {u"", u"D", u"", u"\u13A0"},
    {u"", u"G", u"", u"\u13C0\u13F3"},
    {u"", u"L", u"", u"\u13DE"},
    {u"", u"R", u"", u"\u13A1\u13D2"},
    {u"", u"U", u"", u"\u054D"},
    {u"", u"Z", u"", u"\u13C3"},
};

constexpr std::uint8_t kNoRow = 0xFF;
static_assert(std::size(kLookalikes) < kNoRow);

// Each letter's row, for the letters of the table: Cyrillic ones by their one code unit.
const std::array<std::uint8_t, 0x10000>& RowTable() {
  static const auto table = [] {
    std::array<std::uint8_t, 0x10000> rows;
    rows.fill(kNoRow);
    const auto mark = [&](std::u16string_view letter, std::size_t row) {
      if (letter.size() == 1 && rows[letter[0]] == kNoRow) {
        rows[letter[0]] = static_cast<std::uint8_t>(row);
      }
    };
    for (std::size_t row = 0; row < std::size(kLookalikes); ++row) {
      mark(kLookalikes[row].cyrillic, row);
      mark(kLookalikes[row].latin, row);
      mark(kLookalikes[row].greek, row);
      for (const char16_t other : kLookalikes[row].others)
        mark(std::u16string_view(&other, 1), row);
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

constexpr std::array<CharClass, 0x10000> ClassesOfAllUnits() {
  std::array<CharClass, 0x10000> classes{};
  for (std::size_t row = 0; row < std::size(kClassFrom); ++row) {
    const std::size_t end = row + 1 < std::size(kClassFrom) ? kClassFrom[row + 1].first : 0x10000;
    for (std::size_t c = kClassFrom[row].first; c < end; ++c)
      classes[c] = kClassFrom[row].charClass;
  }
  return classes;
}

// The letters the mathematical alphanumerics style, in the order of each style's run: thirteen
// Latin runs of A-Z a-z from U+1D400, then five Greek ones of Α-Ω (ϴ in place of the missing
// U+03A2), ∇, α-ω, ∂ and six variant letters from U+1D6A8 (Unicode 15.0, chapter 22.2).
constexpr std::u16string_view kMathematicalLatin =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::u16string_view kMathematicalGreek =
    u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡϴΣΤΥΦΧΨΩ∇αβγδεζηθικλμνξοπρςστυφχψω∂ϵϑϰϕϱϖ";
constexpr char32_t kMathematicalLatinFrom = 0x1D400;
constexpr char32_t kMathematicalLatinRuns = 13;
constexpr char32_t kMathematicalGreekFrom = 0x1D6A8;
constexpr char32_t kMathematicalGreekRuns = 5;
// The places left empty in the Latin runs, for letters encoded before among the letterlike
// symbols (ℎ, ℬ, ℰ, …), which are no mathematical letters here.
constexpr char32_t kMathematicalHoles[] = {0x1D455, 0x1D49D, 0x1D4A0, 0x1D4A1, 0x1D4A3, 0x1D4A4,
                                           0x1D4A7, 0x1D4A8, 0x1D4AD, 0x1D4BA, 0x1D4BC, 0x1D4C4,
                                           0x1D506, 0x1D50B, 0x1D50C, 0x1D515, 0x1D51D, 0x1D53A,
                                           0x1D53F, 0x1D545, 0x1D547, 0x1D548, 0x1D549, 0x1D551};

}  // namespace

constexpr std::array<CharClass, 0x10000> kCharClasses = ClassesOfAllUnits();

bool IsRussianLetter(char16_t c) { return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё'; }

std::u16string_view LookalikeIn(Alphabet alphabet, char16_t c) {
  const std::uint8_t row = RowTable()[Narrowed(c)];
  if (row == kNoRow) return {};
  const Lookalike& letters = kLookalikes[row];
  switch (alphabet) {
    case Alphabet::Cyrillic:
      return !letters.cyrillic.empty() && IsRussianLetter(letters.cyrillic[0])
                 ? letters.cyrillic
                 : std::u16string_view();
    case Alphabet::Latin:
      return letters.latin;
    case Alphabet::Greek:
      return letters.greek;
  }
  return {};
}

std::u16string_view MathematicalLetterAt(std::u16string_view text, std::size_t at) {
  if (text[at] != 0xD835 || at + 1 >= text.size() || (text[at + 1] & 0xFC00) != 0xDC00) return {};
  const char32_t c = 0x1D400 + (text[at + 1] - 0xDC00);
  const std::size_t latin = c - kMathematicalLatinFrom;
  if (latin < kMathematicalLatinRuns * kMathematicalLatin.size()) {
    if (std::find(std::begin(kMathematicalHoles), std::end(kMathematicalHoles), c) !=
        std::end(kMathematicalHoles)) {
      return {};
    }
    return kMathematicalLatin.substr(latin % kMathematicalLatin.size(), 1);
  }
  const std::size_t greek = c - kMathematicalGreekFrom;
  if (greek >= kMathematicalGreekRuns * kMathematicalGreek.size()) return {};
  const std::u16string_view letter =
      kMathematicalGreek.substr(greek % kMathematicalGreek.size(), 1);
  return AlphabetOf(letter[0]) == Alphabet::Greek ? letter : std::u16string_view();
}

std::u16string_view LookalikeAt(Alphabet alphabet, std::u16string_view text, std::size_t at) {
  if (ClassOf(text[at]) != CharClass::ForeignLetter) return LookalikeIn(alphabet, text[at]);
  const std::u16string_view letter = MathematicalLetterAt(text, at);
  if (letter.empty()) return LookalikeIn(alphabet, text[at]);
  return AlphabetOf(letter[0]) == alphabet ? letter : LookalikeIn(alphabet, letter[0]);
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
