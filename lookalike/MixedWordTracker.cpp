/*
 * Keeps the mixed words of a text current while the text changes, without searching all of it each
 * time. Follow compares the new text with the copy kept from the last call, widens the difference
 * to whole lines, finds the words of those lines anew and shifts the positions of what comes
 * after. When the change alters whether later lines lie in a block of code, the search runs on to
 * the end of the text. The queries read the kept words, letters and text together, so they hold
 * between calls of Follow but not from within its meanwhile callback, when these disagree.
 */
#include "lookalike/MixedWordTracker.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "lookalike/Alphabets.h"

namespace lookalike {
namespace {

// Texts are compared a block at a time: on every keystroke, a novel against itself.
constexpr std::size_t kBlock = 4096;

bool SameBlock(const char16_t* a, const char16_t* b) {
  // Reads kBlock units from both pointers, so the callers check first that a whole block remains.
  return std::memcmp(a, b, kBlock * sizeof(char16_t)) == 0;
}

// How many characters two texts share at their start, the first `known` of them for certain.
std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b, std::size_t known) {
  const std::size_t length = std::min(a.size(), b.size());
  // The known part is taken on trust and not compared, but cut to the shorter text, so a count too
  // large for either one cannot lead past its end.
  std::size_t at = std::min(known, length);
  while (at + kBlock <= length && SameBlock(&a[at], &b[at])) at += kBlock;
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

// How many characters they share at their end, within what follows the shared start, the
// last `known` of them for certain.
std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b, std::size_t prefix,
                         std::size_t known) {
  // Leaving out the prefix keeps the two shared parts from overlapping. From "aa" to "aaa" the
  // prefix is 2, so the limit is 0 and the change is one letter put in at 2; otherwise the same
  // letters would count twice.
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

// The position of the line break itself, or the size of the text on its last line.
std::size_t LineEnd(std::u16string_view text, std::size_t at) {
  while (at < text.size() && !IsLineBreak(text[at])) ++at;
  return at;
}

std::u16string_view LineAt(std::u16string_view text, std::size_t start) {
  return text.substr(start, LineEnd(text, start) - start);
}

// The starts of the lines from `from` (a line's start) up to `to` that open or close a block of
// code in some text: the only lines whose change can change how the lines after them read.
std::vector<std::size_t> FenceLines(std::u16string_view text, std::size_t from, std::size_t to) {
  std::vector<std::size_t> fences;
  for (std::size_t start = from; start < to;) {
    const std::u16string_view line = LineAt(text, start);
    // Each line is tried against a fresh fence, so this finds the candidates whatever block they
    // stand in; FenceAfter then plays them in order to learn the real state.
    if (FenceAfterLine(CodeFence(), line).Open()) fences.push_back(start);
    start += line.size() + 1;
  }
  return fences;
}

CodeFence FenceAfter(CodeFence fence, std::u16string_view text,
                     const std::vector<std::size_t>& fenceLines) {
  for (const std::size_t start : fenceLines) fence = FenceAfterLine(fence, LineAt(text, start));
  return fence;
}

}  // namespace

void MixedWordTracker::Follow(std::u16string_view text, const std::function<void()>& meanwhile) {
  Follow(text, TextChange{}, meanwhile);
}

// What meanwhile throws leaves nothing half followed: the next call finds every word anew.
void MixedWordTracker::Follow(std::u16string_view text, TextChange change,
                              const std::function<void()>& meanwhile) {
  try {
    FollowChange(text, change, meanwhile);
  } catch (...) {
    // By now words may be gone while the kept text is still the old one. With an empty text the
    // next call shares no prefix or suffix, whatever its TextChange says, and so searches
    // everything.
    text_.clear();
    fenceLines_.clear();
    words_.clear();
    letters_.clear();
    throw;
  }
}

void MixedWordTracker::FollowChange(std::u16string_view text, TextChange change,
                                    const std::function<void()>& meanwhile) {
  const std::size_t prefix = CommonPrefix(text_, text, change.start);
  if (prefix == text.size() && prefix == text_.size()) return;
  const std::size_t suffix = CommonSuffix(text_, text, prefix, change.keptAtEnd);
  // The start of the line lies within the shared prefix or at its end, so the same position serves
  // for both texts.
  const std::size_t from = LineStart(text, prefix);
  // Both ends are sought through the same shared suffix, so they lie equally far from the end of
  // their texts. What follows them differs in position only, by the growth in size.
  std::size_t oldTo = LineEnd(text_, text_.size() - suffix);
  std::size_t newTo = LineEnd(text, text.size() - suffix);

  // Where the lines changed leave a block of code: when not where they did, every line after
  // them reads otherwise.
  const auto fencesFrom = std::lower_bound(fenceLines_.begin(), fenceLines_.end(), from);
  const auto fencesTo = std::lower_bound(fencesFrom, fenceLines_.end(), oldTo);
  const CodeFence fence = FenceAfter(CodeFence(), text_, {fenceLines_.begin(), fencesFrom});
  std::vector<std::size_t> fences = FenceLines(text, from, newTo);
  // Both sides start from the state before the first changed line, which the two texts share. If a
  // change adds an opening fence, the states differ and all that follows is searched again.
  if (FenceAfter(fence, text, fences) != FenceAfter(fence, text_, {fencesFrom, fencesTo})) {
    oldTo = text_.size();
    newTo = text.size();
    fences = FenceLines(text, from, newTo);
  }

  const auto first = std::partition_point(words_.begin(), words_.end(),
                                          [&](const Word& word) { return word.start < from; });
  const auto last = std::partition_point(first, words_.end(),
                                         [&](const Word& word) { return word.start < oldTo; });
  // The letters of all words lie in one array in word order, so the letters to remove are one run,
  // from the first letter of the first word removed to that of the first word kept after it. Both
  // indexes are taken before the erase, which invalidates the iterators.
  const auto firstLetter =
      static_cast<std::ptrdiff_t>(first == words_.end() ? letters_.size() : first->firstLetter);
  const auto lastLetter =
      static_cast<std::ptrdiff_t>(last == words_.end() ? letters_.size() : last->firstLetter);
  // The words that give way go before the search, so that a change of a whole novel never
  // holds its old words and its new ones at once.
  const auto at = words_.erase(first, last) - words_.begin();
  letters_.erase(letters_.begin() + firstLetter, letters_.begin() + lastLetter);
  Found found = FoundInLines(text, from, newTo, fence, meanwhile);

  // Signed, as the text may have shrunk. It needs the old size, so the kept text is replaced only
  // at the very end.
  const auto growth =
      static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(text_.size());
  const auto fenceAt =
      fenceLines_.erase(std::lower_bound(fenceLines_.begin(), fenceLines_.end(), from),
                        std::lower_bound(fenceLines_.begin(), fenceLines_.end(), oldTo));
  for (auto later = fenceAt; later != fenceLines_.end(); ++later) {
    *later = static_cast<std::size_t>(static_cast<std::int64_t>(*later) + growth);
  }
  fenceLines_.insert(fenceAt, fences.begin(), fences.end());
  const auto letterGrowth =
      static_cast<std::int64_t>(found.letters.size()) - (lastLetter - firstLetter);
  // Only the old words after the gap are shifted, before the new ones go in. If 3 letters gave way
  // to 5, a later word whose letters began at 10 now begins at 12.
  for (auto word = words_.begin() + at; word != words_.end(); ++word) {
    word->start = static_cast<std::uint32_t>(word->start + growth);
    word->firstLetter = static_cast<std::uint32_t>(word->firstLetter + letterGrowth);
  }
  // The words found count their letters from 0; here they count from where their run is put in.
  for (Word& word : found.words) word.firstLetter += static_cast<std::uint32_t>(firstLetter);
  words_.insert(words_.begin() + at, found.words.begin(), found.words.end());
  letters_.insert(letters_.begin() + firstLetter, found.letters.begin(), found.letters.end());

  KeepText(text, prefix, suffix, meanwhile);
}

// The text for the next comparison; a change of much of a long text is copied whole, a stretch
// at a time, with meanwhile between two.
void MixedWordTracker::KeepText(std::u16string_view text, std::size_t prefix, std::size_t suffix,
                                const std::function<void()>& meanwhile) {
  constexpr std::size_t kStretch = 1 << 20;
  const std::size_t changed = text.size() - suffix - prefix;
  if (changed < kStretch) {
    text_.replace(prefix, text_.size() - suffix - prefix, text, prefix, changed);
    return;
  }
  // The old text is let go before the new one is reserved, so that two long texts are not held at
  // once.
  text_ = std::u16string();
  text_.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); at += kStretch) {
    text_.append(text.substr(at, kStretch));
    if (meanwhile) meanwhile();
  }
}

// The words of the lines from `from` to `to`, found a stretch of whole lines at a time, with
// meanwhile called after each; each stretch's words are made compact before the next is
// searched.
MixedWordTracker::Found MixedWordTracker::FoundInLines(std::u16string_view text, std::size_t from,
                                                       std::size_t to, CodeFence fence,
                                                       const std::function<void()>& meanwhile) {
  constexpr std::size_t kStretch = 1 << 15;
  Found found;
  std::vector<MixedWord> inStretch;
  while (from < to) {
    // A stretch runs on to the end of its line, so a line longer than kStretch is still searched
    // whole. The next stretch begins at the line break.
    const std::size_t end = std::min(to, LineEnd(text, std::min(to, from + kStretch)));
    FindMixedWords(text.substr(from, end - from), {}, inStretch, fence);
    for (MixedWord& word : inStretch) {
      // The search saw only a piece of the text and counts from its start; adding from gives
      // positions in the whole text.
      word.start += from;
      for (LetterChange& letter : word.letters) letter.position += from;
      Keep(word, found);
    }
    if (meanwhile) meanwhile();
    from = end;
  }
  return found;
}

void MixedWordTracker::Keep(const MixedWord& word, Found& into) {
  into.words.push_back({static_cast<std::uint32_t>(word.start),
                        static_cast<std::uint32_t>(word.length),
                        static_cast<std::uint32_t>(into.letters.size()),
                        static_cast<std::uint32_t>(word.letters.size()),
                        word.alphabet ? static_cast<std::int8_t>(*word.alphabet) : kUndecided});
  // Offsets count from the start of the word, so shifting a word later changes its start and
  // leaves its letters alone.
  for (const LetterChange& letter : word.letters) {
    into.letters.push_back({static_cast<std::uint32_t>(letter.position - word.start),
                            ReplacementIndex(letter.replacement)});
  }
}

// Equal replacements share one string. The next free index is the size of the list, so the map and
// the list must grow together.
std::uint32_t MixedWordTracker::ReplacementIndex(const std::u16string& replacement) {
  const auto [kept, added] =
      replacementIndex_.try_emplace(replacement, static_cast<std::uint32_t>(replacements_.size()));
  if (added) replacements_.push_back(replacement);
  return kept->second;
}

MixedWord MixedWordTracker::operator[](std::size_t index) const {
  const Word& kept = words_[index];
  MixedWord word;
  word.start = kept.start;
  word.length = kept.length;
  if (kept.alphabet != kUndecided) word.alphabet = static_cast<Alphabet>(kept.alphabet);
  // The index is not checked and must be below the number of words.
  for (std::size_t i = kept.firstLetter; i < LetterEnd(index); ++i) {
    const std::size_t position = kept.start + letters_[i].offset;
    word.letters.push_back(
        {position, replacements_[letters_[i].replacement], UnitsOfCharacterAt(text_, position)});
  }
  return word;
}

std::size_t MixedWordTracker::LetterEnd(std::size_t index) const {
  return words_[index].firstLetter + words_[index].letterCount;
}

// Ends are exclusive: a word at 10 of length 5 is passed over for position 15 but found for 14.
// The halving search works because the words are in order and do not overlap; without such a word
// the result is the number of words.
std::size_t MixedWordTracker::FirstEndingAfter(std::size_t position) const {
  const auto word = std::partition_point(words_.begin(), words_.end(), [&](const Word& w) {
    return std::size_t{w.start} + w.length <= position;
  });
  return static_cast<std::size_t>(word - words_.begin());
}

std::size_t MixedWordTracker::FirstStartingFrom(std::size_t position) const {
  const auto word = std::partition_point(words_.begin(), words_.end(),
                                         [&](const Word& w) { return w.start < position; });
  return static_cast<std::size_t>(word - words_.begin());
}

std::vector<MixedWord> MixedWordTracker::WordsBetween(std::size_t from, std::size_t to) const {
  std::vector<MixedWord> words;
  for (std::size_t i = FirstEndingAfter(from); i < words_.size() && words_[i].start < to; ++i) {
    words.push_back((*this)[i]);
  }
  return words;
}

template <class Take>
void MixedWordTracker::ForEachLetterBetween(std::size_t from, std::size_t to, Take take) const {
  for (std::size_t i = FirstEndingAfter(from); i < words_.size() && words_[i].start < to; ++i) {
    const Word& word = words_[i];
    for (std::size_t letter = word.firstLetter; letter < LetterEnd(i); ++letter) {
      const std::size_t position = std::size_t{word.start} + letters_[letter].offset;
      // A word that straddles a bound is visited too, so its letters are checked one by one.
      if (position < from || position >= to) continue;
      const TrackedLetter tracked{position, replacements_[letters_[letter].replacement],
                                  word.alphabet != kUndecided, UnitsOfCharacterAt(text_, position)};
      if (!take(tracked)) return;
    }
  }
}

std::vector<TrackedLetter> MixedWordTracker::LettersBetween(std::size_t from,
                                                            std::size_t to) const {
  std::vector<TrackedLetter> letters;
  ForEachLetterBetween(from, to, [&](const TrackedLetter& letter) {
    letters.push_back(letter);
    return true;
  });
  return letters;
}

bool MixedWordTracker::AnyLetterBetween(std::size_t from, std::size_t to) const {
  bool any = false;
  ForEachLetterBetween(from, to, [&](const TrackedLetter&) {
    any = true;
    // Returning false ends the walk at the first letter found.
    return false;
  });
  return any;
}

}  // namespace lookalike
