// The editor's keys and typing, with the classic rich edit's manners.

#include "vcl/qt/RichTextEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include "vcl/qt/LongCommand.h"

namespace vcl::qt {

// Shift+Enter makes the same line break as Enter: the editor knows no other kind. Ctrl+Y
// redoes, as on Windows. The Menu key and Shift+F10 open the context menu at the caret.
void RichTextEdit::keyPressEvent(QKeyEvent* event) {
  if (Pasting() || LongCommand::Answering() || RunCommandOf(*event)) return;
  const bool menuKey = event->key() == Qt::Key_Menu ||
                       (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    const QPoint caret = cursorRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, viewport()->mapToGlobal(caret));
    contextMenuEvent(&menu);
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    textCursor().insertBlock();
    ensureCursorVisible();
    return;
  }
  if (event->matches(QKeySequence::Undo)) {
    Undo();
    return;
  }
  const bool ctrlY = event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier;
  if (ctrlY || event->matches(QKeySequence::Redo)) {
    Redo();
    return;
  }
  const QString text = event->text();
  // With Ctrl the key is a shortcut, whatever text the event carries.
  const bool typed = !text.isEmpty() && text.front().isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (typed && textCursor().hasSelection()) {
    TypeOverSelection(Storable(text));
    return;
  }
  if (typed) TypeInTheAutomaticColour();
  if (Storable(text) != text) {
    QKeyEvent storable(event->type(), event->key(), event->modifiers(), Storable(text),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QPlainTextEdit::keyPressEvent(&storable);
    event->setAccepted(storable.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void RichTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (Pasting() || LongCommand::Answering()) return;
  if (!event->commitString().isEmpty()) TypeInTheAutomaticColour();
  QPlainTextEdit::inputMethodEvent(event);
}

// Red means a Latin letter found by a command: typed text never inherits it from a neighbour,
// though it takes the neighbour's face, size and style as in any rich editor.
void RichTextEdit::TypeInTheAutomaticColour() {
  QTextCharFormat format = currentCharFormat();
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return;
  format.clearForeground();
  setCurrentCharFormat(format);
}

// The same over a selection, whose format would otherwise go onto the selected characters as an
// edit of its own: the selection goes, and the text comes, in one step of typing.
void RichTextEdit::TypeOverSelection(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  QTextCharFormat format = cursor.charFormat();
  format.clearForeground();
  cursor.insertText(text, format);
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace vcl::qt
