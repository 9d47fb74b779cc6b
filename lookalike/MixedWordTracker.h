#pragma once

// The words that mix alphabets in a text that changes a little at a time, as an editor's does.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lookalike/Words.h"

namespace lookalike {

class MixedWordTracker {
 public:
  // FindMixedWords(text), found again only in the lines that differ from the text of the call
  // before: no word's decision looks past its line, and an edit mostly touches one line. On a
  // long change, meanwhile is called now and then, so that a window can answer.
  const std::vector<MixedWord>& Follow(std::u16string_view text,
                                       const std::function<void()>& meanwhile = {});

 private:
  std::u16string text_;
  std::vector<MixedWord> words_;
};

}  // namespace lookalike
