/*
 * Converts positions both ways from a list of paragraph starts read once in the constructor, so a
 * map is good only until the document's text changes. Positions out of range are clamped, not
 * refused.
 */
#include "vcl/qt/PositionMap.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace vcl {

PositionMap::PositionMap(const QTextDocument& document)
    : documentLength_(document.characterCount() - 1) {
  blockStarts_.reserve(static_cast<std::size_t>(document.blockCount()));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    blockStarts_.push_back(block.position());
  }
}

int PositionMap::TextLength() const {
  return documentLength_ + static_cast<int>(blockStarts_.size()) - 1;
}

int PositionMap::ToDocument(int textPosition) const {
  const int position = std::clamp(textPosition, 0, TextLength());
  // Paragraph i starts at text position blockStarts_[i] + i: each break before it adds one.
  int low = 0;
  int high = static_cast<int>(blockStarts_.size()) - 1;
  while (low < high) {
    // Rounding up matters: with low 0 and high 1, rounding down would pick 0 and might never move.
    const int middle = (low + high + 1) / 2;
    if (blockStarts_[static_cast<std::size_t>(middle)] + middle <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const auto block = static_cast<std::size_t>(low);
  const int start = blockStarts_[block];
  const int end = block + 1 < blockStarts_.size() ? blockStarts_[block + 1] - 1 : documentLength_;
  // In "ab", CR LF, "c", text position 3 falls between CR and LF and is cut to the paragraph's
  // end, 2.
  return std::min(start + (position - start - low), end);
}

int PositionMap::ToText(int documentPosition) const {
  const int position = std::clamp(documentPosition, 0, documentLength_);
  const auto after = std::upper_bound(blockStarts_.begin(), blockStarts_.end(), position);
  const auto block = static_cast<int>(after - blockStarts_.begin()) - 1;
  // In "ab", break, "c", document position 3 is in paragraph 1 and becomes 4.
  return position + std::max(block, 0);
}

}  // namespace vcl
