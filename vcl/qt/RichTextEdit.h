#pragma once

// The editor widget: a QTextEdit with the classic rich edit's manners. Pasted rich text keeps
// its character formats but arrives as plain paragraphs, without images, tables or lists, so
// that every position of the document is a character of the editor's text.

#include <QTextDocument>
#include <QTextEdit>

namespace vcl::qt {

// The toolkit keeps U+FDD0 and U+FDD1, two of Unicode's noncharacters, as its own frame
// markers and turns them into paragraph breaks; they are stored as U+FFFD instead, so that
// every character written stays one character of the text.
QString Storable(QString text);

// For an edit of a large part of the document: while it lives, the document is not laid out;
// when it ends, a fresh layout lays the document out in steps from the event loop, visible
// part first, so that the window answers at once instead of after a layout of everything.
class DeferredLayout {
 public:
  explicit DeferredLayout(QTextDocument& document);
  DeferredLayout(const DeferredLayout&) = delete;
  DeferredLayout& operator=(const DeferredLayout&) = delete;
  ~DeferredLayout();

 private:
  QTextDocument& document_;
};

class RichTextEdit : public QTextEdit {
 public:
  RichTextEdit();

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void HideSelectionWhileUnfocused();
  void TypeInTheAutomaticColour();
};

}  // namespace vcl::qt
