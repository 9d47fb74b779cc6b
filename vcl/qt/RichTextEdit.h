#pragma once

// The editor widget: a QTextEdit with the classic rich edit's manners. Pasted rich text keeps
// its character formats but arrives as plain paragraphs, without images, tables or lists, so
// that every position of the document is a character of the editor's text.

#include <QTextEdit>

namespace vcl {

// The toolkit keeps U+FDD0 and U+FDD1, two of Unicode's noncharacters, as its own frame
// markers and turns them into paragraph breaks; they are stored as U+FFFD instead, so that
// every character written stays one character of the text.
QString Storable(QString text);

class RichTextEdit : public QTextEdit {
 public:
  RichTextEdit();

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void HideSelectionWhileUnfocused();
};

}  // namespace vcl
