#include "vcl/qt/RichTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace vcl::qt {

QString Storable(QString text) {
  for (QChar& c : text) {
    if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) c = QChar::ReplacementCharacter;
  }
  return text;
}

namespace {

// Lays nothing out: it stands in while a large edit runs.
class PlaceholderLayout : public QAbstractTextDocumentLayout {
 public:
  using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
  void draw(QPainter*, const PaintContext&) override {}
  int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return {}; }
  QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
  QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

 protected:
  void documentChanged(int, int, int) override {}
};

// Pastes of this many characters or more lay the document out afterwards, in steps.
constexpr qsizetype kLargePaste = 64 * 1024;

void InsertFlattened(QTextCursor& cursor, const QTextDocument& source) {
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    if (block != source.begin()) cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isImageFormat()) continue;
      cursor.insertText(Storable(fragment.fragment().text()), format);
    }
  }
}

}  // namespace

DeferredLayout::DeferredLayout(QTextDocument& document) : document_(document) {
  document_.setDocumentLayout(new PlaceholderLayout(&document_));
}

DeferredLayout::~DeferredLayout() {
  document_.setDocumentLayout(nullptr);
  static_cast<void>(document_.documentLayout());  // a fresh one, which lays out in steps
}

RichTextEdit::RichTextEdit() {
  setAcceptRichText(true);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setLineWidth(1);
  HideSelectionWhileUnfocused();
}

// Without a brush the inactive selection paints nothing, and the characters keep their colours.
void RichTextEdit::HideSelectionWhileUnfocused() {
  QPalette colours = palette();
  colours.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
  colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
  setPalette(colours);
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() || source->hasHtml();
}

void RichTextEdit::insertFromMimeData(const QMimeData* source) {
  // Each read of the clipboard may be a request to another program: one read only.
  const bool rich = source->hasHtml();
  const QString text = rich ? source->html() : Storable(source->text());
  QTextCursor cursor = textCursor();
  {
    std::optional<DeferredLayout> deferred;
    if (rich || text.size() >= kLargePaste) deferred.emplace(*document());
    cursor.beginEditBlock();
    if (rich) {
      QTextDocument pasted;
      pasted.setHtml(text);
      InsertFlattened(cursor, pasted);
    } else {
      cursor.insertText(text);
    }
    cursor.endEditBlock();
  }
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Shift+Enter makes the same line break as Enter: the editor knows no other kind. Ctrl+Y
// redoes, as on Windows.
void RichTextEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    textCursor().insertBlock();
    ensureCursorVisible();
    return;
  }
  if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
    redo();
    return;
  }
  const QString text = event->text();
  if (!text.isEmpty() && text.front().isPrint()) TypeInTheAutomaticColour();
  if (Storable(text) != text) {
    QKeyEvent storable(event->type(), event->key(), event->modifiers(), Storable(text),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QTextEdit::keyPressEvent(&storable);
    event->setAccepted(storable.isAccepted());
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void RichTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) TypeInTheAutomaticColour();
  QTextEdit::inputMethodEvent(event);
}

// Red means a Latin letter found by a command: typed text never inherits it from a neighbour,
// though it takes the neighbour's face, size and style as in any rich editor.
// With a selection the format would go onto the selected characters as an edit of its own, so
// text typed over a selection keeps the toolkit's choice.
void RichTextEdit::TypeInTheAutomaticColour() {
  QTextCharFormat format = currentCharFormat();
  if (!format.hasProperty(QTextFormat::ForegroundBrush) || textCursor().hasSelection()) return;
  format.clearForeground();
  setCurrentCharFormat(format);
}

}  // namespace vcl::qt
