#pragma once

// The one mapping between the editor's text positions, where a line break takes two (CR LF),
// and a backend's content positions, where a paragraph break takes one. Both count UTF-16 code
// units.

#include <string_view>
#include <vector>

#include "vcl/String.h"

namespace vcl {

class PositionMap {
 public:
  PositionMap(std::u16string_view content, char16_t paragraphBreak);

  // Follows an edit of the content: its positions from position to position + removed gave
  // way to those from position to position + added of the content as it is now.
  void Edit(std::u16string_view content, char16_t paragraphBreak, int position, int removed,
            int added);

  // A position inside a CR LF pair maps to the end of its paragraph.
  int ToContent(int textPosition) const;
  int ToText(int contentPosition) const;
  int TextLength() const;

  // Maps text positions given in order, each found from where the one before it was: the
  // millions of ends of a pass's colour runs in one walk over the paragraphs.
  class InOrder {
   public:
    explicit InOrder(const PositionMap& map) : map_(map) {}
    int ToContent(int textPosition);

   private:
    const PositionMap& map_;
    std::size_t paragraph_ = 0;
  };

 private:
  // Where paragraph i starts in the text: each break before it adds one.
  int TextStart(std::size_t paragraph) const {
    return paragraphStarts_[paragraph] + static_cast<int>(paragraph);
  }
  int ContentIn(std::size_t paragraph, int textPosition) const;

  std::vector<int> paragraphStarts_;  // the content position where each paragraph begins
  int contentLength_;
};

}  // namespace vcl
