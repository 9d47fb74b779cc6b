/*
 * Keeps a stack of pages on either side of the one shown. Written adds the page left behind to the
 * undo side and empties the redo side. Undo and Redo first use the toolkit's steps inside the
 * shown page, then swap it for the nearest page and put the one handed back on the opposite stack.
 */
#include "vcl/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace vcl {

void UndoHistory::Written(std::unique_ptr<UndoPage> before, std::size_t textBytes) {
  redo_.clear();
  undo_.push_back(std::move(before));
  // A text of 20 MB raises the budget to 160 MB; below 16 MB the floor of 128 MB holds.
  const std::size_t budget = std::max(kBudgetFloor, kBudgetPerTextByte * textBytes);
  // The last command can always be taken back, however large its text.
  for (std::size_t held = Bytes(); held > budget && undo_.size() > 1; undo_.pop_front()) {
    held -= undo_.front()->Bytes();
  }
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

bool UndoHistory::CanUndo(const PagedEditor& editor) const {
  return editor.CanUndoInPage() || !undo_.empty();
}

bool UndoHistory::CanRedo(const PagedEditor& editor) const {
  return editor.CanRedoInPage() || !redo_.empty();
}

void UndoHistory::Undo(PagedEditor& editor) {
  if (editor.CanUndoInPage()) {
    editor.UndoInPage();
  } else if (!undo_.empty()) {
    std::unique_ptr<UndoPage> page = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(editor.ShowPage(std::move(page)));
  }
}

void UndoHistory::Redo(PagedEditor& editor) {
  if (editor.CanRedoInPage()) {
    editor.RedoInPage();
  } else if (!redo_.empty()) {
    std::unique_ptr<UndoPage> page = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(editor.ShowPage(std::move(page)));
  }
}

std::size_t UndoHistory::Bytes() const {
  std::size_t bytes = 0;
  for (const auto& page : undo_) bytes += page->Bytes();
  for (const auto& page : redo_) bytes += page->Bytes();
  return bytes;
}

}  // namespace vcl
