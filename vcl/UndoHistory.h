#pragma once

// The editor's undo rule, the same on every backend. Every whole write (a command) sets the
// editor's state aside as a page and goes on from a new one; the toolkit keeps the steps of
// typing and pasting inside each page, in its usual steps. Undo takes back the steps of the
// page shown, then shows the page before it, back to the page the history began with; redo
// goes the same way forward. Pages are kept while what they hold stays within the budget, the
// oldest dropped first; the page of the last write is always kept.

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace vcl {

// A state of the editor that a backend set aside: content, formats, and the toolkit's own undo
// steps inside it.
class UndoPage {
 public:
  virtual ~UndoPage() = default;
  // What the page holds in memory, about.
  virtual std::size_t Bytes() const = 0;
};

// What a backend's editor offers the history.
class PagedEditor {
 public:
  // One of the toolkit's own steps inside the page shown; false when there is none.
  virtual bool CanUndoInPage() const = 0;
  virtual bool CanRedoInPage() const = 0;
  virtual void UndoInPage() = 0;
  virtual void RedoInPage() = 0;
  // Shows the page, as it was when it was set aside, and hands back the one shown until now.
  virtual std::unique_ptr<UndoPage> ShowPage(std::unique_ptr<UndoPage> page) = 0;

 protected:
  ~PagedEditor() = default;
};

class UndoHistory {
 public:
  // 128 MB, or eight times the text shown if that is more.
  static constexpr std::size_t kBudgetFloor = std::size_t{128} << 20;
  static constexpr std::size_t kBudgetPerTextByte = 8;

  // A whole write left this page behind, with no steps of its own left to redo; the text
  // written takes textBytes.
  void Written(std::unique_ptr<UndoPage> before, std::size_t textBytes);
  // The user changed the page shown: what undo took back is gone.
  void Edited() { redo_.clear(); }
  void Clear();

  bool CanUndo(const PagedEditor& editor) const;
  bool CanRedo(const PagedEditor& editor) const;
  void Undo(PagedEditor& editor);
  void Redo(PagedEditor& editor);

  // How many whole writes can be taken back.
  std::size_t Pages() const { return undo_.size(); }

 private:
  std::size_t Bytes() const;

  std::deque<std::unique_ptr<UndoPage>> undo_;
  std::vector<std::unique_ptr<UndoPage>> redo_;
};

}  // namespace vcl
