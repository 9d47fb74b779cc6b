#pragma once

// The editor's text, each line break as CR LF, and the map between its positions and the
// content's: read from the content whole once, then kept in step edit by edit, so that reading
// the text after a keystroke costs nothing that grows with the text.

#include <string_view>

#include "vcl/PositionMap.h"
#include "vcl/String.h"

namespace vcl {

class EditorText {
 public:
  explicit EditorText(char16_t paragraphBreak);

  void Read(std::u16string_view content);
  // Follows an edit of the content, as PositionMap::Edit does.
  void Edit(std::u16string_view content, int position, int removed, int added);

  const String& Text() const { return text_; }
  const PositionMap& Map() const { return map_; }

 private:
  char16_t paragraphBreak_;
  PositionMap map_;
  // Memory used again: fresh memory of the text's size costs more than copying it.
  String text_;
};

}  // namespace vcl
