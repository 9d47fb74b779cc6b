#pragma once

// The editor widget: a plain-text editor widget with the classic rich edit's manners. Its
// document keeps character formats, and its layout lays out only the paragraphs that are shown,
// so that large texts stay quick. Pasted rich text keeps its character formats but arrives as
// plain paragraphs, without images, tables or lists, so that every position of the document
// is a character of the editor's text. A large plain paste goes in in slices from the event
// loop, as one undo step, while the window keeps answering. Undo follows the layer's rule: each
// whole write shows a new document and keeps the old one as a page of the history.

#include <QKeySequence>
#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/Native.h"
#include "vcl/UndoHistory.h"
#include "vcl/qt/DocumentPage.h"
#include "vcl/qt/LongCommand.h"
#include "vcl/qt/SlicedPaste.h"

class QMenu;

namespace vcl::qt {

// The toolkit keeps U+FDD0 and U+FDD1, two of Unicode's noncharacters, as its own frame
// markers and turns them into paragraph breaks; they are stored as U+FFFD instead, so that
// every character written stays one character of the text.
QString Storable(QString text);

class RichTextEdit : public QPlainTextEdit, private PagedEditor, private Revertible {
 public:
  // A command of the layer's, offered after the toolkit's own in the menu and on its keys.
  struct Command {
    QString caption;
    QKeySequence keys;
  };

  RichTextEdit();
  ~RichTextEdit() override;

  // Each paragraph break as U+2029.
  const QString& Content() const { return shown_->Copy().Content(); }
  // Called after each edit of the content, with the positions as Content counts them.
  void OnContentEdit(std::function<void(int position, int removed, int added)> edited);
  // Called before a paste that goes in in slices, with how many characters it adds to the
  // text, each line break as CR LF.
  void OnGrowth(std::function<void(std::size_t characters)> growing);

  // A whole write: write fills a new, empty document outside of any undo history, and the
  // document shown until now is kept for undo. The caret goes to the start.
  void Write(const std::function<void(QTextDocument&)>& write);
  // An edit outside of any undo history: the colours that belong to the write before them, when
  // that write is the running command's.
  void AfterWrite(const std::function<void()>& edit);
  // An edit of formats only, which leaves the content as it is.
  void ChangeFormats(const std::function<void()>& edit);
  void ClearUndo();
  void Undo();
  void Redo();
  // The edit just ended, from that many steps of the document's undo stack on, was a command's,
  // not the user's typing.
  void CommandStepsDone(int from);
  // The toolkit's menu, with Undo and Redo going the same way as Ctrl+Z and Ctrl+Y, and the
  // layer's commands after it.
  QMenu* ContextMenu();
  // What the context menu offers of the editor's own, run as the menu runs it.
  bool EditingCommandEnabled(native::EditingCommand command);
  void RunEditingCommand(native::EditingCommand command);
  // The commands, reported by their index; enabled is asked as the menu opens.
  void SetCommands(std::vector<Command> commands, std::function<void(int)> chosen,
                   std::function<bool(int)> enabled);
  // Stretches of the content drawn in the format over the text, sorted and disjoint. Only
  // those in view are the widget's extra selections, each of which every edit has to move:
  // a screenful of them, not the tens of thousands a novel can hold.
  void SetMarks(std::vector<native::Range> marks, const QTextCharFormat& format);

  // The tooltip for the character at a position; an empty one shows none.
  void OnCharacterHint(std::function<QString(int position)> hint);

  bool Pasting() const { return paste_.Active(); }
  // Puts the rest of a paste in at once: whatever reads or edits the content waits for it.
  void FinishPaste() { paste_.Finish(); }

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void TakeStep(bool forward);
  void HideSelectionWhileUnfocused();
  void ShowTheScrollBarAtOnce();
  void TypeInTheAutomaticColour();
  void TypeOverSelection(const QString& text);
  // A command of the layer's, unless another command is running.
  void RunCommand(int index);
  bool RunCommandOf(const QKeyEvent& event);
  int CharacterAt(const QPoint& point) const;
  void ShowMarksInView();

  // A stopped command leaves the text and its formats as they were, with nothing to redo.
  void Checkpoint() override;
  void Revert() override;

  bool CanUndoInPage() const override;
  bool CanRedoInPage() const override;
  void UndoInPage() override;
  void RedoInPage() override;
  std::unique_ptr<UndoPage> ShowPage(std::unique_ptr<UndoPage> page) override;
  std::unique_ptr<DocumentPage> NewPage() const;
  std::unique_ptr<DocumentPage> Show(std::unique_ptr<DocumentPage> page);

  std::unique_ptr<DocumentPage> shown_;
  UndoHistory history_;
  std::function<void(int, int, int)> edited_;
  std::function<void(std::size_t)> growing_;
  // Set while the history steps, so that its own changes are not taken for the user's.
  bool stepping_ = false;
  SlicedPaste paste_;
  std::vector<Command> commands_;
  std::function<void(int)> chosen_;
  std::function<bool(int)> enabled_;
  std::function<QString(int)> hint_;
  std::vector<native::Range> marks_;
  QTextCharFormat markFormat_;
  // As a command began: the page shown, and how many undo steps its document had.
  std::uint64_t checkpointPage_ = 0;
  int checkpointSteps_ = 0;
};

}  // namespace vcl::qt
