#include "vcl/qt/RichTextEdit.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <utility>

#include "vcl/KeepAnswering.h"
#include "vcl/Native.h"
#include "vcl/ScopedValue.h"
#include "vcl/qt/EditorLayout.h"
#include "vcl/qt/LongCommand.h"

namespace vcl::qt {

QString Storable(QString text) {
  for (QChar& c : text) {
    if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) c = QChar::ReplacementCharacter;
  }
  return text;
}

RichTextEdit::RichTextEdit() : paste_(*this) {
  Show(NewPage());
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setLineWidth(1);
  HideSelectionWhileUnfocused();
  ShowTheScrollBarAtOnce();
  LongCommand::Follow(*this);
  // The widget scrolls with the scroll bar's signals blocked: it tells of a scroll only so.
  QObject::connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) ShowMarksInView();
  });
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
  LongCommand::Unfollow(*this);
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
// aside. The content changes as a whole, once, reported when the new content is in place. A stop
// of the command waits until then: the page handed back is the one it goes back to.
std::unique_ptr<DocumentPage> RichTextEdit::Show(std::unique_ptr<DocumentPage> page) {
  const StopWaits wholly;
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

// Only a write of the command that runs owns the colours after it: those that follow a write of
// an earlier command (a pass right after a file was opened) are a step of their own, which a
// stop of the command, or undo, takes back.
void RichTextEdit::AfterWrite(const std::function<void()>& edit) {
  QTextDocument& document = shown_->Document();
  if (LongCommand::Running() && shown_->Serial() == checkpointPage_) {
    const int before = document.availableUndoSteps();
    edit();
    CommandStepsDone(before);
    return;
  }
  document.setUndoRedoEnabled(false);
  const auto recording = qScopeGuard([&document] { document.setUndoRedoEnabled(true); });
  edit();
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

void RichTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  paste_.PlaceProgress();
  ShowMarksInView();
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

void RichTextEdit::Checkpoint() {
  checkpointPage_ = shown_->Serial();
  checkpointSteps_ = document()->availableUndoSteps();
}

// Back through the history to the page of the checkpoint, unless the budget dropped it, and
// inside it to its steps then; what was taken back is gone.
void RichTextEdit::Revert() {
  FinishPaste();
  {
    const ScopedValue step(stepping_, true);
    while (shown_->Serial() != checkpointPage_ && history_.CanUndo(*this)) history_.Undo(*this);
    if (shown_->Serial() == checkpointPage_) {
      while (document()->availableUndoSteps() > checkpointSteps_ && document()->isUndoAvailable()) {
        undo();
      }
    }
  }
  document()->clearUndoRedoStacks(QTextDocument::RedoStack);
  history_.Edited();
  shown_->ForgetStepsAfter(document()->availableUndoSteps());
  ensureCursorVisible();
}

void RichTextEdit::CommandStepsDone(int from) { shown_->MarkCommandSteps(from); }

bool RichTextEdit::CanUndoInPage() const { return document()->isUndoAvailable(); }
bool RichTextEdit::CanRedoInPage() const { return document()->isRedoAvailable(); }
void RichTextEdit::UndoInPage() { undo(); }
void RichTextEdit::RedoInPage() { redo(); }

std::unique_ptr<UndoPage> RichTextEdit::ShowPage(std::unique_ptr<UndoPage> page) {
  return Show(std::unique_ptr<DocumentPage>(static_cast<DocumentPage*>(page.release())));
}

}  // namespace vcl::qt
