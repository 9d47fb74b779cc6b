#pragma once

// The editor widget: a plain-text editor widget with the classic rich edit's manners. Its
// document keeps character formats, and its layout lays out only the paragraphs that are shown,
// so that large texts stay quick. Pasted rich text keeps its character formats but arrives as
// plain paragraphs, without images, tables or lists, so that every position of the document
// is a character of the editor's text. A large plain paste goes in in slices from the event
// loop, as one undo step, while the window keeps answering.

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include "vcl/qt/ContentCopy.h"
#include "vcl/qt/WriteHistory.h"

class QMenu;
class QProgressBar;

namespace vcl::qt {

// The toolkit keeps U+FDD0 and U+FDD1, two of Unicode's noncharacters, as its own frame
// markers and turns them into paragraph breaks; they are stored as U+FFFD instead, so that
// every character written stays one character of the text.
QString Storable(QString text);

class RichTextEdit : public QPlainTextEdit {
 public:
  RichTextEdit();
  ~RichTextEdit() override;

  const QString& Content() const { return contentCopy_.Content(); }
  ContentCopy& Copy() { return contentCopy_; }
  WriteHistory& History() { return history_; }
  // Undo goes on past the document's own history into the history of whole writes.
  void Undo();
  void Redo();
  // The toolkit's menu, with Undo and Redo going the same way as Ctrl+Z and Ctrl+Y.
  QMenu* ContextMenu();

  bool Pasting() const { return pasteTimer_.isActive(); }
  // Puts the rest of a paste in at once: whatever reads or edits the content waits for it.
  void FinishPaste();

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void HideSelectionWhileUnfocused();
  void ShowTheScrollBarAtOnce();
  void TypeInTheAutomaticColour();
  void StartPaste(const QString& text);
  void PasteSlice(qsizetype end);
  qsizetype SliceEnd() const;
  void ShowProgress();
  void PlaceProgress();
  void EndPaste();

  QTextDocument* NewDocument();

  QTextDocument* document_;
  ContentCopy contentCopy_;
  WriteHistory history_;
  QString pasted_;
  qsizetype pastedSoFar_ = 0;
  QTextCursor pasteCursor_;
  QTimer pasteTimer_;
  QElapsedTimer pasteClock_;
  QProgressBar* progress_;
};

}  // namespace vcl::qt
