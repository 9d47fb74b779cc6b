#include "vcl/qt/EditorLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

namespace vcl::qt {
namespace {

QTextOption WithWrapMode(QTextOption option, QTextOption::WrapMode mode) {
  option.setWrapMode(mode);
  return option;
}

// Where the next space or tab at or after a position is; the end of the text when none is.
class NextGap {
 public:
  explicit NextGap(const QString& text) : text_(text) {}
  qsizetype From(qsizetype position) {
    if (gap_ >= position) return gap_;
    gap_ = position;
    while (gap_ < text_.size() && text_[gap_] != u' ' && text_[gap_] != u'\t') ++gap_;
    return gap_;
  }

 private:
  const QString& text_;
  qsizetype gap_ = -1;
};

}  // namespace

EditorLayout::EditorLayout(QTextDocument* document, const QWidget* viewport)
    : QPlainTextDocumentLayout(document), viewport_(viewport) {}

void EditorLayout::KeepLinear(QTextDocument& document) {
  document.setDefaultTextOption(
      WithWrapMode(document.defaultTextOption(), QTextOption::WrapAnywhere));
}

QRectF EditorLayout::blockBoundingRect(const QTextBlock& block) const {
  if (block.isValid() && block.layout()->lineCount() == 0) {
    const_cast<EditorLayout*>(this)->LayOut(block);
  }
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void EditorLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  const QTextBlock last = document()->findBlock(from + charsAdded);
  for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
    if (block.layout()->lineCount() > 0) {
      LayOut(block);
      emit updateBlock(block);
    }
    if (block == last) break;
  }
}

void EditorLayout::LayOut(const QTextBlock& block) {
  QTextDocument& document = *this->document();
  const qreal margin = document.documentMargin();
  const qreal width = (viewport_->width() > 0 ? viewport_->width() : qreal(INT_MAX)) - 2 * margin;
  // No run longer than this fits in a line, even at one pixel a character.
  const qsizetype tooLongForALine = std::max(64, static_cast<int>(width));
  const bool mayHoldLongRuns = block.length() > tooLongForALine;
  const QString text = mayHoldLongRuns ? block.text() : QString();
  NextGap nextGap(text);
  const QTextOption atWordBoundary =
      WithWrapMode(document.defaultTextOption(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  const QTextOption anywhere = WithWrapMode(atWordBoundary, QTextOption::WrapAnywhere);
  QTextLayout& layout = *block.layout();
  layout.setTextOption(atWordBoundary);
  layout.beginLayout();
  qreal height = 0;
  for (int lineStart = 0;;) {
    const bool insideLongRun =
        mayHoldLongRuns && nextGap.From(lineStart) - lineStart > tooLongForALine;
    layout.setTextOption(insideLongRun ? anywhere : atWordBoundary);
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    line.setPosition(QPointF(margin, height));
    height += line.height() + std::min<qreal>(std::ceil(line.leading()), 0);
    lineStart = line.textStart() + line.textLength();
  }
  layout.endLayout();
  layout.setTextOption(atWordBoundary);
  const int linesBefore = document.lineCount();
  const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout.lineCount() : 0);
  if (document.lineCount() != linesBefore) emit documentSizeChanged(documentSize());
}

}  // namespace vcl::qt
