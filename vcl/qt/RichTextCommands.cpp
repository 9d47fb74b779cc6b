// The editor's context menu, the menu bar's editing commands, the layer's commands on their
// keys, and the hints over characters.

#include "vcl/qt/RichTextEdit.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <memory>
#include <utility>

#include "vcl/Native.h"
#include "vcl/qt/LongCommand.h"

namespace vcl::qt {

// While a paste goes in or a command runs, nothing else edits: each stays one undo step, whole
// and in order.
void RichTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (Pasting() || LongCommand::Answering()) return;
  QMenu* menu = ContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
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

}  // namespace vcl::qt
