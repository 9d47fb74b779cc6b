#include "lookalike/MixedWordTracker.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "lookalike/Alphabets.h"

namespace lookalike {
namespace {

// Texts are compared a block at a time: on every keystroke, a novel against itself.
constexpr std::size_t kBlock = 4096;

bool SameBlock(const char16_t* a, const char16_t* b) {
  return std::memcmp(a, b, kBlock * sizeof(char16_t)) == 0;
}

// How many characters two texts share at their start, the first `known` of them for certain.
std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b, std::size_t known) {
  const std::size_t length = std::min(a.size(), b.size());
  std::size_t at = std::min(known, length);
  while (at + kBlock <= length && SameBlock(&a[at], &b[at])) at += kBlock;
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

// How many characters they share at their end, within what follows the shared start, the
// last `known` of them for certain.
std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b, std::size_t prefix,
                         std::size_t known) {
  const std::size_t limit = std::min(a.size(), b.size()) - prefix;
  std::size_t length = std::min(known, limit);
  while (length + kBlock <= limit &&
         SameBlock(a.data() + a.size() - length - kBlock, b.data() + b.size() - length - kBlock)) {
    length += kBlock;
  }
  while (length < limit && a[a.size() - 1 - length] == b[b.size() - 1 - length]) ++length;
  return length;
}

bool IsLineBreak(char16_t c) { return ClassOf(c) == CharClass::LineBreak; }

std::size_t LineStart(std::u16string_view text, std::size_t at) {
  while (at > 0 && !IsLineBreak(text[at - 1])) --at;
  return at;
}

std::size_t LineEnd(std::u16string_view text, std::size_t at) {
  while (at < text.size() && !IsLineBreak(text[at])) ++at;
  return at;
}

void Move(MixedWord& word, std::ptrdiff_t by) {
  word.start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(word.start) + by);
  for (LetterChange& letter : word.letters) {
    letter.position = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(letter.position) + by);
  }
}

// The words of the lines from `from` to `to`, found a stretch of whole lines at a time, with
// meanwhile called after each.
std::vector<MixedWord> FoundInLines(std::u16string_view text, std::size_t from, std::size_t to,
                                    const std::function<void()>& meanwhile) {
  constexpr std::size_t kStretch = 1 << 15;
  std::vector<MixedWord> found;
  std::vector<MixedWord> inStretch;
  while (from < to) {
    const std::size_t end = std::min(to, LineEnd(text, std::min(to, from + kStretch)));
    FindMixedWords(text.substr(from, end - from), {}, inStretch);
    for (MixedWord& word : inStretch) {
      Move(word, static_cast<std::ptrdiff_t>(from));
      found.push_back(std::move(word));
    }
    if (meanwhile) meanwhile();
    from = end;
  }
  return found;
}

}  // namespace

const std::vector<MixedWord>& MixedWordTracker::Follow(std::u16string_view text,
                                                       const std::function<void()>& meanwhile) {
  return Follow(text, TextChange{}, meanwhile);
}

const std::vector<MixedWord>& MixedWordTracker::Follow(std::u16string_view text, TextChange change,
                                                       const std::function<void()>& meanwhile) {
  const std::size_t prefix = CommonPrefix(text_, text, change.start);
  if (prefix == text.size() && prefix == text_.size()) return words_;
  const std::size_t suffix = CommonSuffix(text_, text, prefix, change.keptAtEnd);
  const std::size_t from = LineStart(text, prefix);
  const std::size_t oldTo = LineEnd(text_, text_.size() - suffix);
  const std::size_t newTo = LineEnd(text, text.size() - suffix);
  const auto growth = static_cast<std::ptrdiff_t>(text.size() - text_.size());

  const auto first = std::partition_point(words_.begin(), words_.end(),
                                          [&](const MixedWord& word) { return word.start < from; });
  const auto last = std::partition_point(first, words_.end(),
                                         [&](const MixedWord& word) { return word.start < oldTo; });
  for (auto word = last; word != words_.end(); ++word) Move(*word, growth);
  // The words that give way go before the search, so that a change of a whole novel never
  // holds its old words and its new ones at once.
  const auto at = words_.erase(first, last) - words_.begin();
  std::vector<MixedWord> found = FoundInLines(text, from, newTo, meanwhile);
  if (words_.empty()) {
    words_ = std::move(found);
  } else {
    words_.insert(words_.begin() + at, std::make_move_iterator(found.begin()),
                  std::make_move_iterator(found.end()));
  }

  text_.replace(prefix, text_.size() - suffix - prefix, text, prefix,
                text.size() - suffix - prefix);
  return words_;
}

}  // namespace lookalike
