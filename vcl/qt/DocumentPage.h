#pragma once

// One document of the editor with the copy of its content: the page the editor shows, or one
// that a whole write set aside for undo, with the document's own undo steps inside it. A write
// goes into a new document instead of over the old one: the old one is kept as it is, formats
// and undo steps included, at no cost, and the new one holds no record of what it replaced.

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "vcl/UndoHistory.h"
#include "vcl/qt/ContentCopy.h"
#include "vcl/qt/EditorLayout.h"

namespace vcl::qt {

class DocumentPage : public UndoPage {
 public:
  // Owns the document, which has no parent.
  explicit DocumentPage(QTextDocument* document);
  ~DocumentPage() override;

  QTextDocument& Document() const { return *document_; }
  // Tells pages apart, for as long as the editor lives: no two share one.
  std::uint64_t Serial() const { return serial_; }
  // Made as the page is first shown, with nothing laid out yet: a layout would lay out what a
  // write puts in, and then all of it again as the editor takes the document.
  EditorLayout& Layout(const QWidget* viewport);
  // Made anew when a page set aside is shown again.
  ContentCopy& Copy() const;

  // Remembers the caret and selection, and takes the page's measure, as it is set aside. The
  // copy of the content goes: a page kept for undo needs none until it is shown again.
  void SetAside(const QTextCursor& cursor);
  // The caret and selection as they were set aside.
  QTextCursor Cursor() const;

  // The steps of the document's own undo stack that a command made, by where they start and
  // end there (the toolkit counts an edit of many parts as that many steps): taken back or
  // brought again, they leave the caret and the view where the user has them.
  void MarkCommandSteps(int from) { commandSteps_[document_->availableUndoSteps()] = from; }
  bool TakesBackACommand(int steps) const { return commandSteps_.contains(steps); }
  bool BringsBackACommand(int steps) const {
    return std::any_of(commandSteps_.begin(), commandSteps_.end(),
                       [steps](const auto& span) { return span.second == steps; });
  }
  // The user edited: the steps past the ones kept are gone.
  void ForgetStepsAfter(int steps) {
    commandSteps_.erase(commandSteps_.upper_bound(steps), commandSteps_.end());
  }

  std::size_t Bytes() const override { return bytes_; }
  // What the page's text takes, for the history's budget.
  std::size_t TextBytes() const;

 private:
  std::unique_ptr<QTextDocument> document_;
  std::uint64_t serial_;
  mutable std::unique_ptr<ContentCopy> copy_;
  int anchor_ = 0;
  int position_ = 0;
  std::size_t bytes_ = 0;
  EditorLayout* layout_ = nullptr;   // the document's
  std::map<int, int> commandSteps_;  // where each ends, and where it starts
};

}  // namespace vcl::qt
