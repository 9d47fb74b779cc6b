// The word logic on any text: bytes read as UTF-16, and as characters of a palette of the
// letters, marks and separators that its rules turn on, so that most inputs hold words.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"
#include "lookalike/Alphabets.h"
#include "lookalike/Words.h"

namespace {

#define CHECK(condition) \
  if (!(condition)) __builtin_trap()

using lookalike::Alphabet;

// Each input byte picks one entry by its remainder, so a change in this string's length changes
// which text a given input makes.
constexpr char16_t kPalette[] =
    u"аоресхуктмнвиАОРЕСХУКМНТВЁёaopecxyktmnbiAOPECXYKMHTBIqwÁáóë"
    u"ΑΒΕΗΚΜΟΡΤΧοαρ\uFF41\uFF4Fіјѕ0123456789 ,.-'°+#«»\r\n\t\u0301\u00AD"
    u"\u200D\u00A0\u2029";

// Whether the word mixes alphabets, holds a letter of another script or a zero-width
// character, or is in Latin letters only and fixed to Cyrillic (a Russian word typed in Latin).
bool IsSuspect(std::u16string_view text, const lookalike::MixedWord& word) {
  bool cyrillic = false;
  bool latin = false;
  bool greek = false;
  bool other = false;
  for (std::size_t i = word.start; i < word.start + word.length; ++i) {
    const lookalike::CharClass c = lookalike::ClassOf(text[i]);
    cyrillic = cyrillic || c == lookalike::CharClass::Cyrillic;
    latin = latin || c == lookalike::CharClass::Latin;
    greek = greek || c == lookalike::CharClass::Greek;
    other =
        other || c == lookalike::CharClass::ForeignLetter || c == lookalike::CharClass::Invisible;
  }
  const bool typedInLatin = latin && !cyrillic && !greek && word.alphabet == Alphabet::Cyrillic;
  const int alphabets = int{cyrillic} + int{latin} + int{greek};
  return alphabets > 1 || other || typedInLatin;
}

void CheckProperties(const std::u16string& text) {
  const std::vector<lookalike::MixedWord> found = lookalike::FindMixedWords(text);
  std::size_t grown = 0;
  std::size_t previousEnd = 0;
  for (const lookalike::MixedWord& word : found) {
    CHECK(word.start >= previousEnd && word.start + word.length <= text.size());
    previousEnd = word.start + word.length;
    // Only suspect words are reported, but for the one-letter words of the context rules.
    CHECK(IsSuspect(text, word) || word.length == 1);
    CHECK(!word.letters.empty());
    const std::u16string original = text.substr(word.start, word.length);
    if (!word.Decided()) {
      CHECK(lookalike::FixedWord(text, word) == original);
      continue;
    }
    CHECK(lookalike::FixedWord(text, word) != original);
    for (const lookalike::LetterChange& letter : word.letters) {
      CHECK(letter.position >= word.start && letter.position < word.start + word.length);
      CHECK(lookalike::AlphabetOf(text[letter.position]) != word.alphabet);
      CHECK(letter.replacement == lookalike::LookalikeAt(*word.alphabet, text, letter.position));
      CHECK(letter.length == lookalike::UnitsOfCharacterAt(text, letter.position));
      grown += letter.replacement.size();
      grown -= letter.length;
    }
  }

  // Every unit outside the letters the words name stays as it was.
  std::u16string expected;
  std::size_t next = 0;
  for (const lookalike::MixedWord& word : found) {
    for (const lookalike::LetterChange& letter : word.letters) {
      if (letter.replacement.empty()) continue;
      expected.append(text, next, letter.position - next);
      expected += letter.replacement;
      next = letter.position + letter.length;
    }
  }
  expected.append(text, next);
  const std::u16string fixed = lookalike::FixMixedWords(text);
  CHECK(fixed == expected);
  CHECK(fixed.size() == text.size() + grown);
  CHECK(lookalike::FixMixedWords(fixed) == fixed);
  for (const lookalike::MixedWord& word : lookalike::FindMixedWords(fixed)) CHECK(!word.Decided());
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text with each surrogate that is not half of a pair made U+FFFD, so that it has UTF-8.
std::u16string Paired(std::u16string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair =
        i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
    if (pair) {
      // The low half is stepped over, or the next turn would see it as unpaired and overwrite it.
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      text[i] = 0xFFFD;
    }
  }
  return text;
}

// How many UTF-16 units the UTF-8 bytes hold.
std::size_t Utf16Length(std::string_view bytes) {
  std::size_t units = 0;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    // Continuation bytes add nothing, and a lead byte from 0xF0 starts a character of two units:
    // D0 B0 gives 1 + 0 = 1, and F0 9F 98 80 gives 2.
    units += (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool SameWord(const lookalike::MixedWord& a, const lookalike::MixedWord& b) {
  return a.start == b.start && a.length == b.length && a.alphabet == b.alphabet &&
         a.letters == b.letters;
}

// The lines of the UTF-8 text that NextLineThatMayMix hands out, each looked at alone but for
// the code fence carried from one to the next, hold exactly the words found in the whole text.
void CheckUtf8Lines(const std::u16string& units) {
  const std::u16string text = Paired(units);
  std::string bytes;
  cli::AppendUtf8(text, bytes);
  std::vector<lookalike::MixedWord> inLines;
  std::vector<lookalike::MixedWord> inLine;
  lookalike::CodeFence fence;  // the lines passed over are no fences
  std::size_t from = 0;
  while (const std::optional<lookalike::ByteSpan> line =
             lookalike::NextLineThatMayMix(bytes, from)) {
    CHECK(line->begin >= from && line->begin <= line->end && line->end <= bytes.size());
    CHECK(line->begin == from || bytes[line->begin - 1] == '\n' || bytes[line->begin - 1] == '\r');
    CHECK(line->end == bytes.size() || bytes[line->end] == '\n' || bytes[line->end] == '\r');
    const std::size_t offset = Utf16Length(std::string_view(bytes).substr(0, line->begin));
    const std::size_t length =
        Utf16Length(std::string_view(bytes).substr(line->begin, line->end - line->begin));
    lookalike::FindMixedWords(text.substr(offset, length), {}, inLine, fence);
    for (lookalike::MixedWord word : inLine) {
      word.start += offset;
      for (lookalike::LetterChange& letter : word.letters) letter.position += offset;
      inLines.push_back(word);
    }
    from = line->end;
  }
  const std::vector<lookalike::MixedWord> whole = lookalike::FindMixedWords(text);
  CHECK(std::equal(inLines.begin(), inLines.end(), whole.begin(), whole.end(), SameWord));
}

// Windows-1251 text is fixed as its characters are.
void CheckWindows1251(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text;
  // Each byte gives one unit, so an index means the same character in bytes and in text.
  for (const char byte : bytes)
    text += lookalike::FromWindows1251(static_cast<unsigned char>(byte));
  const lookalike::CanHold in1251 = [](char16_t c) {
    return lookalike::ToWindows1251(c).has_value();
  };
  const std::u16string fixed = lookalike::FixMixedWords(text, in1251);
  CHECK(fixed.size() == text.size());
  CHECK(lookalike::FixMixedWords(fixed, in1251) == fixed);
  // Starts from the input bytes and encodes only the changed places, since byte 0x98 reads as
  // U+FFFD, which has no byte to go back to.
  std::string expected = bytes;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (fixed[i] == text[i]) continue;
    const std::optional<unsigned char> byte = lookalike::ToWindows1251(fixed[i]);
    CHECK(byte.has_value());
    expected[i] = static_cast<char>(*byte);
  }
  CHECK(lookalike::FixMixedWords(bytes) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string palette;
  // The 1 taken off leaves out the literal's closing null.
  for (std::size_t i = 0; i < size; ++i) palette += kPalette[data[i] % (std::size(kPalette) - 1)];
  CheckProperties(palette);

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckProperties(units);
  CheckUtf8Lines(palette);
  CheckUtf8Lines(units);
  CheckWindows1251(data, size);
  return 0;
}
