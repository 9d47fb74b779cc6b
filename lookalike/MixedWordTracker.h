#pragma once

// The words that mix alphabets in a text that changes a little at a time, as an editor's does.

#include <functional>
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

class MixedWordTracker {
 public:
  // FindMixedWords(text), found again only in the lines that differ from the text of the call
  // before: no word's decision looks past its line, and an edit mostly touches one line. On a
  // long change, meanwhile is called now and then, so that a window can answer.
  const std::vector<MixedWord>& Follow(std::u16string_view text,
                                       const std::function<void()>& meanwhile = {});
  // The same, told where the text may differ from that of the call before: on every keystroke
  // a novel is then compared with itself only where the key went.
  const std::vector<MixedWord>& Follow(std::u16string_view text, TextChange change,
                                       const std::function<void()>& meanwhile = {});

 private:
  std::u16string text_;
  std::vector<MixedWord> words_;
};

}  // namespace lookalike
