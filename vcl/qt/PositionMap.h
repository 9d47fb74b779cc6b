#pragma once

// The one mapping between the editor's text positions, where a line break takes two (CR LF),
// and the document's, where a paragraph break takes one. Both count UTF-16 code units.

#include <vector>

class QTextDocument;

namespace vcl {

class PositionMap {
 public:
  explicit PositionMap(const QTextDocument& document);

  // A position inside a CR LF pair maps to the end of its paragraph.
  int ToDocument(int textPosition) const;
  int ToText(int documentPosition) const;
  int TextLength() const;

 private:
  std::vector<int> blockStarts_;  // the document position where each paragraph begins
  int documentLength_;
};

}  // namespace vcl
