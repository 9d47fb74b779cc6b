#pragma once

// The words that mix alphabets in a text that changes a little at a time, as an editor's does.
// A novel whose look-alikes were all exchanged holds half a million of them: they are kept
// compact, and handed out whole only where they are asked for.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lookalike/Words.h"

namespace lookalike {

// Where a text may differ from the one before it: not in its first `start` characters, nor in
// its last `keptAtEnd`.
struct TextChange {
  std::size_t start = 0;
  std::size_t keptAtEnd = 0;
};

// A letter of a word followed, as a command over a stretch of the text needs it; the
// replacement views the tracker's own storage.
struct TrackedLetter {
  std::size_t position = 0;
  std::u16string_view replacement;
  bool decided = false;
  std::size_t length = 1;  // the code units it stands for, as LetterChange's
};

class MixedWordTracker {
 public:
  // The words of FindMixedWords(text), found again only in the lines that differ from the text
  // of the call before: no word's decision looks past its line, and an edit mostly touches one
  // line; but for one that opens or closes a block of code, after which every line is found
  // again. On a long change, meanwhile is called now and then, so that a window can answer; what
  // it throws passes on, and the next call finds every word anew.
  void Follow(std::u16string_view text, const std::function<void()>& meanwhile = {});
  // The same, told where the text may differ from that of the call before: on every keystroke
  // a novel is then compared with itself only where the key went.
  void Follow(std::u16string_view text, TextChange change,
              const std::function<void()>& meanwhile = {});

  // Of the text followed last, in order.
  std::size_t Count() const { return words_.size(); }
  MixedWord operator[](std::size_t index) const;
  // The index of the first word that ends after the position, or starts at or after it;
  // Count() when there is none.
  std::size_t FirstEndingAfter(std::size_t position) const;
  std::size_t FirstStartingFrom(std::size_t position) const;
  // The words that reach into the stretch from `from` up to `to`, whole.
  std::vector<MixedWord> WordsBetween(std::size_t from, std::size_t to) const;
  // Their letters inside the stretch, in order; the views last until the next Follow.
  std::vector<TrackedLetter> LettersBetween(std::size_t from, std::size_t to) const;
  bool AnyLetterBetween(std::size_t from, std::size_t to) const;

 private:
  static constexpr std::int8_t kUndecided = -1;

  // A word, with its letters at letters_[firstLetter] on; positions in 32 bits, as an editor
  // counts them.
  struct Word {
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t firstLetter;
    std::uint32_t letterCount;
    std::int8_t alphabet;
  };
  // A letter, counted from its word's start, so that an edit before it moves the word only.
  struct Letter {
    std::uint32_t offset;
    std::uint32_t replacement;  // in replacements_
  };
  // Words and their letters, as FoundInLines gathers them.
  struct Found {
    std::vector<Word> words;
    std::vector<Letter> letters;
  };

  void FollowChange(std::u16string_view text, TextChange change,
                    const std::function<void()>& meanwhile);
  void KeepText(std::u16string_view text, std::size_t prefix, std::size_t suffix,
                const std::function<void()>& meanwhile);
  Found FoundInLines(std::u16string_view text, std::size_t from, std::size_t to, CodeFence fence,
                     const std::function<void()>& meanwhile);
  void Keep(const MixedWord& word, Found& into);
  std::uint32_t ReplacementIndex(const std::u16string& replacement);
  std::size_t LetterEnd(std::size_t index) const;
  template <class Take>
  void ForEachLetterBetween(std::size_t from, std::size_t to, Take take) const;

  std::u16string text_;
  // The starts of its lines that may open or close a block of code, in order: mostly none.
  std::vector<std::size_t> fenceLines_;
  std::vector<Word> words_;
  std::vector<Letter> letters_;
  // The few distinct replacements of all letters, each once.
  std::vector<std::u16string> replacements_;
  std::map<std::u16string, std::uint32_t, std::less<>> replacementIndex_;
};

}  // namespace lookalike
