#pragma once

// Marks over stretches of the editor's text that belong to the tool, not to the text: the
// editor draws them over it, as a spell checker draws its own, and they are never a colour or
// format of the text, so they reach no clipboard, file or undo step. They follow the text as it
// changes: a mark moves with the text before it, and goes as soon as what it marks changes.

#include <string_view>
#include <vector>

#include "vcl/EditorText.h"
#include "vcl/String.h"

namespace vcl {

// A stretch of the editor's text, from start up to end, in text positions.
struct TTextRange {
  int start;
  int end;
  bool operator==(const TTextRange&) const = default;
};

class TextMarks {
 public:
  // The marks within [from, to) of text give way to these, which lie sorted and disjoint in
  // there; the marks outside stay.
  void Set(std::u16string_view text, TTextRange within, const std::vector<TTextRange>& marks);
  void Clear();

  // Follows the text to what it is now, found by comparing it with the text of the call before:
  // a mark inside a stretch that changed goes, unless the stretch kept its length and the
  // characters under the mark are the same as before; a mark after it moves with it. Told where
  // the text may have changed since (EditorText's change), it compares only there.
  void Follow(std::u16string_view text, EditorText::Change changed = {});

  const std::vector<TTextRange>& Ranges() const { return ranges_; }
  bool Empty() const { return ranges_.empty(); }

 private:
  std::vector<TTextRange> ranges_;
  // The text as the marks last saw it, kept only while there are marks.
  String text_;
};

}  // namespace vcl
