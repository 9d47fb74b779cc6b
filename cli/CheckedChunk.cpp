/*
 * Decodes a chunk's bytes, finds the words that mix alphabets, drops those allowed and builds a
 * finding for each one left. A finding's texts are views into one UTF-8 string shared by the whole
 * chunk, so the work takes two passes: the first appends the texts and notes offsets, the second
 * turns the offsets into views. Findings hold until the next Check, which rewrites that string.
 */
#include "cli/CheckedChunk.h"

#include <cstdio>
#include <span>

#include "lookalike/Alphabets.h"

namespace cli {
namespace {

// A letter that a finding names, in UTF-8: a mathematical letter with its trail surrogate, a
// zero-width character by its code point, since it cannot be seen.
void AppendLetter(std::u16string_view text, std::size_t position, std::string& out) {
  const char16_t c = text[position];
  if (lookalike::ClassOf(c) == lookalike::CharClass::Invisible) {
    char name[8];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    out += name;
    return;
  }
  // A lead surrogate at the very end of the text has no partner to take, so its length stays 1.
  const bool paired = c >= 0xD800 && c < 0xDC00 && position + 1 < text.size();
  AppendUtf8(text.substr(position, paired ? 2 : 1), out);
}

}  // namespace

void CheckedChunk::Check(const Encoding& encoding, const AllowedWords& allowed,
                         lookalike::CodeFence fenceBefore) {
  chunk_.Read(bytes_, encoding, true);
  fenceBefore_ = fenceAfter_ = fenceBefore;
  lookalike::FindMixedWords(chunk_.Text(), HeldBy(encoding), words_, fenceAfter_);
  allowed.RemoveFrom(chunk_.Text(), words_);
  StoreWords(encoding.IsUtf8());
  ViewStoredWords();
}

// The words' texts in UTF-8, one after the other.
void CheckedChunk::StoreWords(bool startsInBytes) {
  const std::u16string_view text = chunk_.Text();
  text_.clear();
  stored_.clear();
  storedLetters_.clear();
  for (const lookalike::MixedWord& word : words_) {
    const std::size_t wordBegin = text_.size();
    AppendUtf8(text.substr(word.start, word.length), text_);
    const std::size_t wordEnd = text_.size();
    // An undecided word appends nothing here, so wordEnd equals suggestionEnd and its suggestion
    // is empty.
    if (word.Decided()) {
      lookalike::ForEachPieceOfFixedWord(
          text, word, [this](std::u16string_view piece) { AppendUtf8(piece, text_); });
    }
    const std::size_t suggestionEnd = text_.size();
    for (const lookalike::LetterChange& letter : word.letters) {
      const std::size_t letterBegin = text_.size();
      AppendLetter(text, letter.position, text_);
      storedLetters_.push_back(
          {letterBegin, text_.size(), lookalike::AlphabetOf(text[letter.position])});
    }
    // ByteOf only moves forward, so words_ must be in text order. The letter count is a running
    // total: words with 2 and 3 letters store 2 and 5, which later give the spans [0, 2) and [2,
    // 5).
    stored_.push_back({startsInBytes ? chunk_.ByteOf(word.start) : word.start, wordBegin, wordEnd,
                       suggestionEnd, storedLetters_.size(), word.alphabet});
  }
}

// The findings, viewing text_ once it is whole.
void CheckedChunk::ViewStoredWords() {
  const std::string_view text = text_;
  // Filled completely before a finding takes a span of it, since a growing vector may move its
  // items.
  letters_.clear();
  for (const StoredLetter& letter : storedLetters_) {
    letters_.push_back({text.substr(letter.begin, letter.end - letter.begin), letter.alphabet});
  }
  findings_.clear();
  std::size_t lettersFrom = 0;
  for (const StoredWord& word : stored_) {
    Finding& finding = findings_.emplace_back();
    finding.word = text.substr(word.wordBegin, word.wordEnd - word.wordBegin);
    finding.alphabet = word.alphabet;
    finding.suggestion = text.substr(word.wordEnd, word.suggestionEnd - word.wordEnd);
    finding.letters = std::span(letters_).subspan(lettersFrom, word.lettersEnd - lettersFrom);
    lettersFrom = word.lettersEnd;
  }
}

}  // namespace cli
