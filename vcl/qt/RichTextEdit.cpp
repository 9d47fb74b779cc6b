#include "vcl/qt/RichTextEdit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <utility>

#include "vcl/Native.h"
#include "vcl/ScopedValue.h"
#include "vcl/qt/EditorLayout.h"
#include "vcl/qt/LongCommand.h"
#include "vcl/qt/QtControl.h"

namespace vcl::qt {

QString Storable(QString text) {
  for (QChar& c : text) {
    if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) c = QChar::ReplacementCharacter;
  }
  return text;
}

namespace {

// The toolkit reads a page of a hundred thousand spans in seconds, in one call: it reads on a
// thread of its own, in a document of that thread's until it is whole, while the window
// answers.
std::unique_ptr<QTextDocument> ReadHtml(const QString& html) {
  QThread* window = QThread::currentThread();
  auto reading = std::async(std::launch::async, [&html, window] {
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    document->moveToThread(window);
    return document;
  });
  while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    native::KeepAnswering();
  }
  return reading.get();
}

// As many spans again go into the editor's document, with the window answering every so many.
void InsertFlattened(QTextCursor& cursor, const QTextDocument& source) {
  constexpr int kBetweenAnswers = 256;
  int inserted = 0;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    if (block != source.begin()) cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      if (++inserted % kBetweenAnswers == 0) native::KeepAnswering();
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isImageFormat()) continue;
      cursor.insertText(Storable(fragment.fragment().text()), format);
    }
  }
}

// About how long the text is as the layer counts it, where a line break of any kind is CR LF:
// one more character for each line feed, a little too many after a CR, too few for a lone CR.
std::size_t AboutTextLength(const QString& text) {
  return static_cast<std::size_t>(text.size() + text.count(u'\n'));
}

}  // namespace

RichTextEdit::RichTextEdit() : paste_(*this) {
  Show(NewPage());
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setLineWidth(1);
  HideSelectionWhileUnfocused();
  ShowTheScrollBarAtOnce();
}

// With the defaults of the document shown, if there is one.
std::unique_ptr<DocumentPage> RichTextEdit::NewPage() const {
  auto* document = new QTextDocument;
  if (shown_) {
    const QTextDocument& current = shown_->Document();
    document->setDefaultFont(current.defaultFont());
    document->setDefaultTextOption(current.defaultTextOption());
    document->setDocumentMargin(current.documentMargin());
  }
  return std::make_unique<DocumentPage>(document);
}

// The widget lets go of the document shown before the page that owns it goes.
RichTextEdit::~RichTextEdit() {
  const QSignalBlocker quiet(this);
  setDocument(nullptr);
}

void RichTextEdit::OnGrowth(std::function<void(std::size_t)> growing) {
  growing_ = std::move(growing);
}

void RichTextEdit::OnContentEdit(std::function<void(int, int, int)> edited) {
  edited_ = std::move(edited);
  shown_->Copy().OnEdit(edited_);
}

// Shows the page with its caret where it was, and hands back the page shown until now, set
// aside. The content changes as a whole, once, reported when the new content is in place.
std::unique_ptr<DocumentPage> RichTextEdit::Show(std::unique_ptr<DocumentPage> page) {
  const auto removed = static_cast<int>(shown_ ? Content().size() : 0);
  if (shown_) {
    shown_->SetAside(textCursor());
    QObject::disconnect(&shown_->Document(), nullptr, this, nullptr);
  }
  std::unique_ptr<DocumentPage> old = std::exchange(shown_, std::move(page));
  QTextDocument& document = shown_->Document();
  EditorLayout& layout = shown_->Layout(viewport());
  {
    // The editor lays the whole document out anew as it takes it: nothing before that needs
    // laying out.
    const EditorLayout::Unnotified taking(layout);
    if (old && document.defaultFont() != old->Document().defaultFont()) {
      document.setDefaultFont(old->Document().defaultFont());
    }
    const QSignalBlocker quiet(this);
    setDocument(&document);
    layout.KeepLinear();
  }
  native::KeepAnswering();
  shown_->Copy().OnEdit(edited_);
  QObject::connect(&document, &QTextDocument::contentsChange, this, [this] {
    if (stepping_) return;
    history_.Edited();
    shown_->ForgetStepsAfter(shown_->Document().availableUndoSteps());
  });
  setTextCursor(shown_->Cursor());
  if (edited_) edited_(0, removed, static_cast<int>(Content().size()));
  emit textChanged();
  return old;
}

void RichTextEdit::Write(const std::function<void(QTextDocument&)>& write) {
  FinishPaste();
  document()->clearUndoRedoStacks(QTextDocument::RedoStack);
  std::unique_ptr<DocumentPage> page = NewPage();
  QTextDocument& document = page->Document();
  document.setUndoRedoEnabled(false);
  write(document);
  document.setUndoRedoEnabled(true);
  const std::size_t textBytes = page->TextBytes();
  history_.Written(Show(std::move(page)), textBytes);
}

void RichTextEdit::ChangeFormats(const std::function<void()>& edit) {
  const ContentCopy::FormatsOnly formatsOnly(shown_->Copy());
  edit();
}

void RichTextEdit::AfterWrite(const std::function<void()>& edit) {
  QTextDocument& document = shown_->Document();
  document.setUndoRedoEnabled(false);
  edit();
  document.setUndoRedoEnabled(true);
}

void RichTextEdit::ClearUndo() {
  FinishPaste();
  document()->clearUndoRedoStacks();
  history_.Clear();
}

// Without a brush the inactive selection paints nothing, and the characters keep their colours.
void RichTextEdit::HideSelectionWhileUnfocused() {
  QPalette colours = palette();
  colours.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
  colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
  setPalette(colours);
}

// The toolkit shows or hides a scroll bar that is needed or not from the event loop; the rich
// edit does it as soon as the text changes its height. Setting the policy again lays the
// scroll bars out at once.
void RichTextEdit::ShowTheScrollBarAtOnce() {
  QObject::connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
                   [this] { setVerticalScrollBarPolicy(verticalScrollBarPolicy()); });
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() || source->hasHtml();
}

void RichTextEdit::insertFromMimeData(const QMimeData* source) {
  if (LongCommand::Answering()) return;
  const LongCommand command;
  FinishPaste();
  // Each read of the clipboard may be a request to another program: one read only.
  const bool rich = source->hasHtml();
  const QString text = rich ? source->html() : source->text();
  if (!rich && text.size() >= SlicedPaste::kSliced) {
    if (growing_) growing_(AboutTextLength(text));
    paste_.Start(text);
    return;
  }
  const std::unique_ptr<QTextDocument> page = rich ? ReadHtml(text) : nullptr;
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  if (page) {
    InsertFlattened(cursor, *page);
  } else {
    cursor.insertText(Storable(text));
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

void RichTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  paste_.PlaceProgress();
}

// While a paste goes in or a command runs, nothing else edits: each stays one undo step, whole
// and in order.
void RichTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (Pasting() || LongCommand::Answering()) return;
  QMenu* menu = ContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// Files are the window's to open, not text to insert: their drags go on to it, as the toolkit
// hands a drag that a widget refuses to the widgets around it.
void RichTextEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (LocalFiles(*event->mimeData()).empty()) return QPlainTextEdit::dragEnterEvent(event);
  event->ignore();
}

void RichTextEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalFiles(*event->mimeData()).empty()) return QPlainTextEdit::dragMoveEvent(event);
  event->ignore();
}

void RichTextEdit::dropEvent(QDropEvent* event) {
  if (Pasting() || LongCommand::Answering()) return;
  if (LocalFiles(*event->mimeData()).empty()) return QPlainTextEdit::dropEvent(event);
  event->ignore();
}

void RichTextEdit::Undo() {
  if (!LongCommand::Answering()) TakeStep(false);
}

void RichTextEdit::Redo() {
  if (!LongCommand::Answering()) TakeStep(true);
}

// A step of the history back or forward: a command of its own, or part of the one that runs it.
// A command's step, inside the page, leaves the caret and the view where they were, as the
// command itself did.
void RichTextEdit::TakeStep(bool forward) {
  const LongCommand command;
  const ScopedValue step(stepping_, true);
  const QTextDocument* page = document();
  const int steps = page->availableUndoSteps();
  const bool commands =
      forward ? shown_->BringsBackACommand(steps) : shown_->TakesBackACommand(steps);
  const QTextCursor caret = textCursor();
  const int scroll = verticalScrollBar()->value();
  if (forward) {
    history_.Redo(*this);
  } else {
    history_.Undo(*this);
  }
  if (!commands || document() != page) return ensureCursorVisible();
  const int end = document()->characterCount() - 1;
  QTextCursor kept(document());
  kept.setPosition(std::min(caret.anchor(), end));
  kept.setPosition(std::min(caret.position(), end), QTextCursor::KeepAnchor);
  setTextCursor(kept);
  verticalScrollBar()->setValue(scroll);
}

void RichTextEdit::CommandStepsDone(int from) { shown_->MarkCommandSteps(from); }

bool RichTextEdit::CanUndoInPage() const { return document()->isUndoAvailable(); }
bool RichTextEdit::CanRedoInPage() const { return document()->isRedoAvailable(); }
void RichTextEdit::UndoInPage() { undo(); }
void RichTextEdit::RedoInPage() { redo(); }

std::unique_ptr<UndoPage> RichTextEdit::ShowPage(std::unique_ptr<UndoPage> page) {
  return Show(std::unique_ptr<DocumentPage>(static_cast<DocumentPage*>(page.release())));
}

namespace {

// The names Qt gives the actions of its standard context menu.
const char* ActionName(native::EditingCommand command) {
  switch (command) {
    case native::EditingCommand::Undo:
      return "edit-undo";
    case native::EditingCommand::Redo:
      return "edit-redo";
    case native::EditingCommand::Cut:
      return "edit-cut";
    case native::EditingCommand::Copy:
      return "edit-copy";
    case native::EditingCommand::Paste:
      return "edit-paste";
    case native::EditingCommand::Delete:
      return "edit-delete";
    case native::EditingCommand::SelectAll:
      break;
  }
  return "select-all";
}

}  // namespace

bool RichTextEdit::EditingCommandEnabled(native::EditingCommand command) {
  const std::unique_ptr<QMenu> menu(ContextMenu());
  const auto* action = menu->findChild<QAction*>(ActionName(command));
  return action != nullptr && action->isEnabled();
}

// The menu bar runs its items as commands: undo and redo are steps of the one that asks.
void RichTextEdit::RunEditingCommand(native::EditingCommand command) {
  const bool step =
      command == native::EditingCommand::Undo || command == native::EditingCommand::Redo;
  if (step) {
    if (EditingCommandEnabled(command)) TakeStep(command == native::EditingCommand::Redo);
    return;
  }
  const std::unique_ptr<QMenu> menu(ContextMenu());
  auto* action = menu->findChild<QAction*>(ActionName(command));
  if (action != nullptr && action->isEnabled()) action->trigger();
}

QMenu* RichTextEdit::ContextMenu() {
  QMenu* menu = createStandardContextMenu();
  const auto redirect = [&](const char* name, bool possible, void (RichTextEdit::*step)()) {
    auto* action = menu->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) return;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(action, &QAction::triggered, this, step);
    action->setEnabled(possible);
  };
  redirect("edit-undo", history_.CanUndo(*this), &RichTextEdit::Undo);
  redirect("edit-redo", history_.CanRedo(*this), &RichTextEdit::Redo);
  if (!commands_.empty()) menu->addSeparator();
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const int index = static_cast<int>(i);
    QAction* action =
        menu->addAction(commands_[i].caption, this, [this, index] { RunCommand(index); });
    action->setShortcut(commands_[i].keys);
    action->setEnabled(enabled_(index));
  }
  return menu;
}

void RichTextEdit::SetCommands(std::vector<Command> commands, std::function<void(int)> chosen,
                               std::function<bool(int)> enabled) {
  commands_ = std::move(commands);
  chosen_ = std::move(chosen);
  enabled_ = std::move(enabled);
}

void RichTextEdit::OnCharacterHint(std::function<QString(int)> hint) { hint_ = std::move(hint); }

void RichTextEdit::RunCommand(int index) {
  if (LongCommand::Answering()) return;
  const LongCommand command;
  chosen_(index);
}

bool RichTextEdit::RunCommandOf(const QKeyEvent& event) {
  const QKeySequence pressed(
      QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key())));
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (commands_[i].keys != pressed) continue;
    RunCommand(static_cast<int>(i));
    return true;
  }
  return false;
}

// While a paste goes in or a command runs, a hint would have to wait for it: there is none.
bool RichTextEdit::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !hint_) return QPlainTextEdit::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int position = Pasting() || LongCommand::Answering() ? -1 : CharacterAt(help->pos());
  const QString hint = position < 0 ? QString() : hint_(position);
  if (hint.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), hint, viewport());
  }
  return true;
}

// The character under the point, not the caret position nearest to it; none past the end of
// a line.
int RichTextEdit::CharacterAt(const QPoint& point) const {
  QTextCursor cursor = cursorForPosition(point);
  if (point.x() < cursorRect(cursor).x()) {
    if (cursor.atBlockStart()) return -1;
    cursor.movePosition(QTextCursor::PreviousCharacter);
  }
  return cursor.atBlockEnd() ? -1 : cursor.position();
}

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
