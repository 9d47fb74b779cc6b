#include "vcl/PositionMap.h"

#include <algorithm>

namespace vcl {

PositionMap::PositionMap(std::u16string_view content, char16_t paragraphBreak)
    : contentLength_(static_cast<int>(content.size())) {
  paragraphStarts_.push_back(0);
  for (std::size_t i = content.find(paragraphBreak); i != std::u16string_view::npos;
       i = content.find(paragraphBreak, i + 1)) {
    paragraphStarts_.push_back(static_cast<int>(i) + 1);
  }
}

int PositionMap::TextLength() const {
  return contentLength_ + static_cast<int>(paragraphStarts_.size()) - 1;
}

int PositionMap::ToContent(int textPosition) const {
  const int position = std::clamp(textPosition, 0, TextLength());
  // Paragraph i starts at text position paragraphStarts_[i] + i: each break before it adds one.
  int low = 0;
  int high = static_cast<int>(paragraphStarts_.size()) - 1;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (paragraphStarts_[static_cast<std::size_t>(middle)] + middle <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const auto paragraph = static_cast<std::size_t>(low);
  const int start = paragraphStarts_[paragraph];
  const int end = paragraph + 1 < paragraphStarts_.size() ? paragraphStarts_[paragraph + 1] - 1
                                                          : contentLength_;
  return std::min(start + (position - start - low), end);
}

int PositionMap::ToText(int contentPosition) const {
  const int position = std::clamp(contentPosition, 0, contentLength_);
  const auto after = std::upper_bound(paragraphStarts_.begin(), paragraphStarts_.end(), position);
  const auto paragraph = static_cast<int>(after - paragraphStarts_.begin()) - 1;
  return position + std::max(paragraph, 0);
}

}  // namespace vcl
