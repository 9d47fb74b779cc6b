#pragma once

// Words that mix alphabets: found, decided and fixed each to the alphabet it belongs to.
//
// A word is a maximal run of letters and digits; combining marks, format and zero-width
// characters inside it belong to it. A word mixes alphabets when it holds Cyrillic letters
// together with Latin or Greek ones, or letters of other scripts that pass for them (Armenian,
// Cherokee, the mathematical letters) among Cyrillic or Latin ones. Besides those, a word is
// reported that hides a zero-width character, and one that stands where only a Russian word fits
// though typed in Latin letters («He каждый», «в магазин c другом»). Positions count code units of
// the text (UTF-16 units, or bytes of Windows-1251 text); a line break (CR, LF, U+2028, U+2029, …)
// ends the stretch of text that a word's neighbours are looked for in.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lookalike {

enum class Alphabet { Cyrillic, Latin, Greek };

// One letter that the fix rewrites, or, in a word that cannot be decided, one that does not
// belong among the Cyrillic ones, or a zero-width character (its replacement then empty). A
// mathematical letter (𝐌) takes the two units of its surrogate pair.
struct LetterChange {
  std::size_t position = 0;
  std::u16string replacement;
  std::size_t length = 1;  // the code units it stands for
  bool operator==(const LetterChange&) const = default;
};

struct MixedWord {
  std::size_t start = 0;
  std::size_t length = 0;
  // The alphabet the word is fixed to; none when it cannot be decided.
  std::optional<Alphabet> alphabet;
  std::vector<LetterChange> letters;
  bool Decided() const { return alphabet.has_value(); }
};

// The characters a text can hold, where its encoding holds fewer than all: a word is never
// fixed to an alphabet whose letters it could not be written back with.
using CanHold = std::function<bool(char16_t)>;

// Whether a line of Markdown is inside a fenced block of code (``` or ~~~), whose lines are code
// that no rule of context guesses in. A caller that hands a text over in parts carries it from
// the end of one part to the start of the next.
struct CodeFence {
  char16_t mark = 0;       // ` or ~ of the fence that opened the block; none outside one
  std::size_t length = 0;  // how many of them
  bool Open() const { return mark != 0; }
  bool operator==(const CodeFence&) const = default;
};

// The fence after a line (without its line break): one that opens a block (up to three spaces,
// then three or more ` or ~, for ` no more of them after), or closes the open one (as many or
// more of its mark, then only spaces); else as before it.
CodeFence FenceAfterLine(CodeFence before, std::u16string_view line);

// Every word that FixMixedWords changes or cannot decide, in order.
std::vector<MixedWord> FindMixedWords(std::u16string_view text, const CanHold& canHold = {});
// The same into found, whose words' storage serves again: for a caller that looks at many texts.
void FindMixedWords(std::u16string_view text, const CanHold& canHold,
                    std::vector<MixedWord>& found);
// The same for a part of a text: fence is the one before the part's first line, and becomes the
// one after its last.
void FindMixedWords(std::u16string_view text, const CanHold& canHold, std::vector<MixedWord>& found,
                    CodeFence& fence);
// The same for Windows-1251 text, in byte positions, the replacements in UTF-16.
std::vector<MixedWord> FindMixedWords(std::string_view text1251);

// The word as the fix writes it.
std::u16string FixedWord(std::u16string_view text, const MixedWord& word);

// The same, a piece at a time: stretches of the word as it is, and the letters that replace
// others, each handed to take in order.
template <class Take>
void ForEachPieceOfFixedWord(std::u16string_view text, const MixedWord& word, Take take) {
  std::size_t from = word.start;
  for (const LetterChange& letter : word.letters) {
    if (letter.replacement.empty()) continue;
    take(text.substr(from, letter.position - from));
    take(std::u16string_view(letter.replacement));
    from = letter.position + letter.length;
  }
  take(text.substr(from, word.start + word.length - from));
}

// The text with every word that can be decided written in its own alphabet; everything else,
// line breaks included, stays as it was.
std::u16string FixMixedWords(std::u16string_view text, const CanHold& canHold = {});
std::string FixMixedWords(std::string_view text1251);

// A stretch of bytes, from begin up to end.
struct ByteSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// In valid UTF-8 text, the first line from `from` on that may hold a word FindMixedWords
// reports, or a code fence, without the LF or CR that ends it; none when no line does. The
// lines it passes over hold only what cannot make a word need deciding nor be a fence, such as
// Cyrillic letters, digits and punctuation, so they need not be decoded at all. `from` starts a
// line or the text.
std::optional<ByteSpan> NextLineThatMayMix(std::string_view utf8, std::size_t from);

// Whether the character that starts at byte `at` of UTF-8 text is one that NextLineThatMayMix
// looks for; false for a byte that continues a character, true for one cut short, so that
// whoever decodes it says what is wrong.
bool StartsCharThatMayMix(std::string_view utf8, std::size_t at);

}  // namespace lookalike
