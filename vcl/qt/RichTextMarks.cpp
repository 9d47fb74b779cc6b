// The editor's marks: drawn over the text where they are in view.

#include "vcl/qt/RichTextEdit.h"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <utility>

namespace vcl::qt {

void RichTextEdit::SetMarks(std::vector<native::Range> marks, const QTextCharFormat& format) {
  marks_ = std::move(marks);
  markFormat_ = format;
  ShowMarksInView();
}

// From the first paragraph shown to the end of the last one.
void RichTextEdit::ShowMarksInView() {
  QList<QTextEdit::ExtraSelection> selections;
  if (!marks_.empty()) {
    const int from = firstVisibleBlock().position();
    const QTextBlock last =
        cursorForPosition(QPoint(viewport()->width(), viewport()->height())).block();
    const int to = last.position() + last.length();
    auto mark = std::partition_point(marks_.begin(), marks_.end(),
                                     [from](const native::Range& m) { return m.end <= from; });
    for (; mark != marks_.end() && mark->start < to; ++mark) {
      QTextCursor cursor(document());
      cursor.setPosition(mark->start);
      cursor.setPosition(mark->end, QTextCursor::KeepAnchor);
      selections.push_back({cursor, markFormat_});
    }
  }
  if (selections.isEmpty() && extraSelections().isEmpty()) return;
  setExtraSelections(selections);
}

}  // namespace vcl::qt
