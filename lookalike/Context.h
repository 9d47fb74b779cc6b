#pragma once

// The rules of context: whether a word of Latin letters stands where only a Russian word fits.
// They guess from the words around it, so they hold back wherever a guess could be wrong: in
// code, beside a bracket, quote or symbol, and wherever the neighbours are not Russian.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "lookalike/Words.h"

namespace lookalike {

// A word of the line, with the alphabet its letters give it.
struct WordOfLine {
  std::size_t start = 0;
  std::size_t end = 0;
  std::optional<Alphabet> alphabet;
  // In Latin letters that may stand for a Russian word: one that is no English word, or a
  // one-letter one.
  bool mayBeRussian = false;
};

class LineContext {
 public:
  // The words of the line that runs from begin to end of text, in order; inCodeBlock for a line
  // of a fenced block of code, or its fence.
  LineContext(std::u16string_view text, std::size_t begin, std::size_t end,
              const std::vector<WordOfLine>& words, bool inCodeBlock);

  // Whether word w, a lone Latin letter that reads as the Russian one-letter word `reading`
  // (а, в, к, о, с, у), is that word: a conjunction after a comma or at a sentence's start
  // before a Russian word, a preposition before a word it can govern. Never a capital letter
  // inside a sentence (a name: «пункт A», «витамин C»), never beside a bracket or quote.
  bool IsRussianOneLetterWord(std::size_t w, char16_t reading) const;

  // Whether word w, in Latin letters that spell a Russian word, stands where that word would:
  // inside a Russian sentence, its neighbours Russian words (or words that may be Russian,
  // beside a Russian one), no symbol beside it.
  bool IsRussianWordTypedInLatin(std::size_t w) const;

  // Whether the Russian words beside word w are in capitals, and there is one.
  bool AmongCapitals(std::size_t w) const;

  // Whether word w is code: inside `backquotes`, in a fenced block, or on a line that reads as
  // code.
  bool InCode(std::size_t w) const;

 private:
  std::u16string_view Gap(std::size_t w) const;  // the text before word w, after the one before
  std::u16string_view Word(std::size_t w) const;
  bool IsRussian(std::size_t w) const;
  bool StartsSentence(std::size_t w) const;
  bool AfterComma(std::size_t w) const;
  bool GoesOnWithSentence(std::size_t w) const;
  bool AfterCapitals(std::size_t w) const;
  bool AmongLetters(std::size_t w) const;
  bool Governs(char16_t preposition, std::size_t w) const;
  bool GovernsWithin(char16_t preposition, std::size_t w) const;
  bool IsPredicate(std::size_t w) const;

  std::u16string_view text_;
  std::size_t begin_;
  std::size_t end_;
  const std::vector<WordOfLine>& words_;
  bool codeLine_;
};

}  // namespace lookalike
