/*
 * Keeps a sorted list of marks in step with a text that changes under them. Set swaps the marks of
 * one stretch and remembers the text they were counted in; Follow compares that copy with the text
 * of now, narrows the difference to one stretch, and moves, keeps or drops each mark by where it
 * lies. Set finds its place by binary search, so the list must stay sorted and disjoint.
 */
#include "vcl/TextMarks.h"

#include <algorithm>
#include <cstddef>

namespace vcl {
namespace {

// The first `known` characters the same for certain.
std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b, std::size_t known) {
  const auto length = static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
  const auto from = std::min(static_cast<std::ptrdiff_t>(known), length);
  const auto end = std::mismatch(a.begin() + from, a.begin() + length, b.begin() + from).first;
  return static_cast<std::size_t>(end - a.begin());
}

// Within what follows the common prefix, the last `known` characters the same for certain.
std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b, std::size_t prefix,
                         std::size_t known) {
  // Leaving the prefix out keeps the two from overlapping: from "aa" to "aaa" the prefix is 2, so
  // the suffix is 0 and the change is an insertion at 2.
  const auto limit = static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()) - prefix);
  const auto from = std::min(static_cast<std::ptrdiff_t>(known), limit);
  const auto end = std::mismatch(a.rbegin() + from, a.rbegin() + limit, b.rbegin() + from).first;
  return static_cast<std::size_t>(end - a.rbegin());
}

std::u16string_view Under(std::u16string_view text, const TTextRange& mark) {
  return text.substr(static_cast<std::size_t>(mark.start),
                     static_cast<std::size_t>(mark.end - mark.start));
}

}  // namespace

void TextMarks::Set(std::u16string_view text, TTextRange within,
                    const std::vector<TTextRange>& marks) {
  // A mark that only touches the stretch stays; one that reaches into it from outside goes whole.
  const auto first = std::partition_point(
      ranges_.begin(), ranges_.end(), [&](const TTextRange& r) { return r.end <= within.start; });
  const auto last = std::partition_point(first, ranges_.end(),
                                         [&](const TTextRange& r) { return r.start < within.end; });
  ranges_.insert(ranges_.erase(first, last), marks.begin(), marks.end());
  if (ranges_.empty()) return Clear();
  text_ = text;
}

void TextMarks::Clear() {
  ranges_.clear();
  text_ = String();
}

void TextMarks::Follow(std::u16string_view text, EditorText::Change changed) {
  if (ranges_.empty()) return;
  const std::size_t prefix = CommonPrefix(text_, text, changed.start);
  if (prefix == text.size() && prefix == text_.size()) return;
  const std::size_t suffix = CommonSuffix(text_, text, prefix, changed.keptAtEnd);
  const auto changedFrom = static_cast<int>(prefix);
  const auto oldTo = static_cast<int>(text_.size() - suffix);
  const auto newTo = static_cast<int>(text.size() - suffix);
  // From "coOt" to "a coOt" the prefix is 0 and the suffix 4, so growth is 2 and a mark {2, 3}
  // becomes {4, 5}.
  const int growth = newTo - oldTo;

  // The marks that stay are packed to the front of the same list; kept never passes the mark being
  // read.
  std::size_t kept = 0;
  for (const TTextRange& mark : ranges_) {
    if (mark.end <= changedFrom) {
      ranges_[kept++] = mark;
    } else if (mark.start >= oldTo) {
      ranges_[kept++] = {mark.start + growth, mark.end + growth};
    } else if (growth == 0 && Under(text, mark) == Under(text_, mark)) {
      ranges_[kept++] = mark;
    }
  }
  ranges_.resize(kept);
  if (ranges_.empty()) {
    Clear();
  } else {
    // Outside the changed stretch the copy already equals the text.
    text_.replace(prefix, static_cast<std::size_t>(oldTo) - prefix, text.substr(prefix), 0,
                  static_cast<std::size_t>(newTo) - prefix);
  }
}

}  // namespace vcl
