#include "vcl/qt/RichTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vcl {

QString Storable(QString text) {
  for (QChar& c : text) {
    if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) c = QChar::ReplacementCharacter;
  }
  return text;
}

namespace {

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
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  if (source->hasHtml()) {
    QTextDocument pasted;
    pasted.setHtml(source->html());
    InsertFlattened(cursor, pasted);
  } else {
    cursor.insertText(Storable(source->text()));
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Shift+Enter makes the same line break as Enter: the editor knows no other kind.
void RichTextEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    textCursor().insertBlock();
    ensureCursorVisible();
    return;
  }
  const QString text = event->text();
  if (Storable(text) != text) {
    QKeyEvent storable(event->type(), event->key(), event->modifiers(), Storable(text),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QTextEdit::keyPressEvent(&storable);
    event->setAccepted(storable.isAccepted());
    return;
  }
  QTextEdit::keyPressEvent(event);
}

}  // namespace vcl
