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

// The wrap mode of each line of a paragraph: at a word boundary, except for a line that starts
// inside a run with no space or tab for longer than a line can hold, which breaks anywhere.
class LineWrapModes {
 public:
  LineWrapModes(const QTextBlock& block, const QTextOption& option, qreal lineWidth)
      : tooLongForALine_(std::max(64, static_cast<int>(lineWidth))),
        text_(block.length() > tooLongForALine_ ? block.text() : QString()),
        atWordBoundary_(WithWrapMode(option, QTextOption::WrapAtWordBoundaryOrAnywhere)),
        anywhere_(WithWrapMode(option, QTextOption::WrapAnywhere)) {}

  const QTextOption& AtWordBoundary() const { return atWordBoundary_; }
  const QTextOption& For(qsizetype lineStart) {
    return NextGap(lineStart) - lineStart > tooLongForALine_ ? anywhere_ : atWordBoundary_;
  }

 private:
  // Where the next space or tab at or after the position is; the end of the text when none is.
  // Lines only move forward, so the search never goes over the same text twice.
  qsizetype NextGap(qsizetype position) {
    if (gap_ >= position) return gap_;
    gap_ = position;
    while (gap_ < text_.size() && text_[gap_] != u' ' && text_[gap_] != u'\t') ++gap_;
    return gap_;
  }

  // No run longer than this fits in a line, even at one pixel a character.
  const qsizetype tooLongForALine_;
  // Only a paragraph longer than a line can hold can hold such a run.
  const QString text_;
  const QTextOption atWordBoundary_;
  const QTextOption anywhere_;
  qsizetype gap_ = -1;
};

}  // namespace

EditorLayout::EditorLayout(QTextDocument* document, const QWidget* viewport)
    : QPlainTextDocumentLayout(document), viewport_(viewport) {}

void EditorLayout::KeepLinear() {
  QTextDocument& document = *this->document();
  document.setDefaultTextOption(
      WithWrapMode(document.defaultTextOption(), QTextOption::WrapAnywhere));
}

// While the editor takes the document, what it asks of a paragraph would be cleared after.
QRectF EditorLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!notified_) return {};
  if (block.isValid() && block.layout()->lineCount() == 0) {
    const_cast<EditorLayout*>(this)->LayOut(block);
  }
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void EditorLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  if (!notified_) return;
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  // The base class clears the layouts of a change over several paragraphs: asking each of them
  // for its layout would only make one for every paragraph of a long text.
  const QTextBlock first = document()->findBlock(from);
  const QTextBlock last = document()->findBlock(from + charsAdded);
  if (last.blockNumber() - first.blockNumber() > 1) return;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    if (block.layout()->lineCount() > 0) {
      LayOut(block);
      emit updateBlock(block);
    }
    if (block == last) break;
  }
}

// The size that the changes meanwhile gave the document, which scroll bars follow.
void EditorLayout::Notify() {
  notified_ = true;
  emit documentSizeChanged(documentSize());
}

void EditorLayout::LayOut(const QTextBlock& block) {
  QTextDocument& document = *this->document();
  const qreal margin = document.documentMargin();
  const qreal width = (viewport_->width() > 0 ? viewport_->width() : qreal(INT_MAX)) - 2 * margin;
  LineWrapModes wrapModes(block, document.defaultTextOption(), width);
  QTextLayout& layout = *block.layout();
  layout.setTextOption(wrapModes.AtWordBoundary());
  layout.beginLayout();
  qreal height = 0;
  for (int lineStart = 0;;) {
    layout.setTextOption(wrapModes.For(lineStart));
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    line.setPosition(QPointF(margin, height));
    height += line.height() + std::min<qreal>(std::ceil(line.leading()), 0);
    lineStart = line.textStart() + line.textLength();
  }
  layout.endLayout();
  layout.setTextOption(wrapModes.AtWordBoundary());
  const int linesBefore = document.lineCount();
  const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout.lineCount() : 0);
  if (document.lineCount() != linesBefore) emit documentSizeChanged(documentSize());
}

}  // namespace vcl::qt
