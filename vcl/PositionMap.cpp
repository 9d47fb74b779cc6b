#include "vcl/PositionMap.h"

#include <algorithm>

namespace vcl {

namespace {

// The content position after each paragraph break from `from` to `to`, in order.
std::vector<int> StartsAfterBreaks(std::u16string_view content, char16_t paragraphBreak,
                                   std::size_t from, std::size_t to) {
  std::vector<int> starts;
  for (std::size_t i = content.find(paragraphBreak, from); i < to;
       i = content.find(paragraphBreak, i + 1)) {
    starts.push_back(static_cast<int>(i) + 1);
  }
  return starts;
}

}  // namespace

PositionMap::PositionMap(std::u16string_view content, char16_t paragraphBreak)
    : paragraphStarts_(StartsAfterBreaks(content, paragraphBreak, 0, content.size())),
      contentLength_(static_cast<int>(content.size())) {
  paragraphStarts_.insert(paragraphStarts_.begin(), 0);
}

// A paragraph that began after a removed break is gone; those after the edit move with it.
void PositionMap::Edit(std::u16string_view content, char16_t paragraphBreak, int position,
                       int removed, int added) {
  const auto first = std::upper_bound(paragraphStarts_.begin(), paragraphStarts_.end(), position);
  const auto last = std::upper_bound(first, paragraphStarts_.end(), position + removed);
  for (auto start = last; start != paragraphStarts_.end(); ++start) *start += added - removed;
  const std::vector<int> inserted =
      StartsAfterBreaks(content, paragraphBreak, static_cast<std::size_t>(position),
                        static_cast<std::size_t>(position + added));
  const auto at = paragraphStarts_.erase(first, last);
  paragraphStarts_.insert(at, inserted.begin(), inserted.end());
  contentLength_ += added - removed;
}

int PositionMap::TextLength() const {
  return contentLength_ + static_cast<int>(paragraphStarts_.size()) - 1;
}

int PositionMap::ToContent(int textPosition) const {
  const int position = std::clamp(textPosition, 0, TextLength());
  std::size_t low = 0;
  std::size_t high = paragraphStarts_.size() - 1;
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (TextStart(middle) <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return ContentIn(low, position);
}

int PositionMap::ContentIn(std::size_t paragraph, int textPosition) const {
  const int start = paragraphStarts_[paragraph];
  const int end = paragraph + 1 < paragraphStarts_.size() ? paragraphStarts_[paragraph + 1] - 1
                                                          : contentLength_;
  return std::min(start + (textPosition - TextStart(paragraph)), end);
}

int PositionMap::InOrder::ToContent(int textPosition) {
  const int position = std::clamp(textPosition, 0, map_.TextLength());
  while (paragraph_ + 1 < map_.paragraphStarts_.size() &&
         map_.TextStart(paragraph_ + 1) <= position) {
    ++paragraph_;
  }
  return map_.ContentIn(paragraph_, position);
}

// The first paragraph starts at 0 and the position is at least 0, so the paragraph that holds it
// is never before the first: each break before it adds one text position.
int PositionMap::ToText(int contentPosition) const {
  const int position = std::clamp(contentPosition, 0, contentLength_);
  const auto after = std::upper_bound(paragraphStarts_.begin(), paragraphStarts_.end(), position);
  return position + static_cast<int>(after - paragraphStarts_.begin()) - 1;
}

}  // namespace vcl
