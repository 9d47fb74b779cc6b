#pragma once

// The editor's text, each line break as CR LF, and the map between its positions and the
// content's: read from the content whole once, then kept in step edit by edit, so that reading
// the text after a keystroke costs nothing that grows with the text.

#include <algorithm>
#include <string_view>
#include <utility>

#include "vcl/PositionMap.h"
#include "vcl/String.h"

namespace vcl {

class EditorText {
 public:
  explicit EditorText(char16_t paragraphBreak);

  void Read(std::u16string_view content);
  struct Change;
  // Follows an edit of the content, as PositionMap::Edit does; gives where the text changed.
  Change Edit(std::u16string_view content, int position, int removed, int added);
  // Room for that many more characters of text.
  void Reserve(std::size_t more) { text_.reserve(text_.size() + more); }

  const String& Text() const { return text_; }
  const PositionMap& Map() const { return map_; }

  // Where the text may have changed since the last call: not before `start`, nor in the last
  // `keptAtEnd` characters. A read counts as a change of the whole.
  struct Change {
    std::size_t start = 0;
    std::size_t keptAtEnd = 0;
    // Where this or the other change may have changed the text.
    void Add(const Change& other) {
      start = std::min(start, other.start);
      keptAtEnd = std::min(keptAtEnd, other.keptAtEnd);
    }
  };
  Change TakeChange() { return std::exchange(change_, Change{text_.size(), text_.size()}); }

 private:
  char16_t paragraphBreak_;
  PositionMap map_;
  // Memory used again: fresh memory of the text's size costs more than copying it.
  String text_;
  Change change_;
};

}  // namespace vcl
