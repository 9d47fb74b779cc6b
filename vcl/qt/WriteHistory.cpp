/*
 * Undo and redo of whole writes, by snapshots of the document's text and character formats. Write
 * saves the present state before it runs the edit; Undo and Redo save it on the opposite stack and
 * then rebuild the document from the state they take back. All these edits run with the document's
 * own history off and editing_ set, which tells them from the user's.
 */
#include "vcl/qt/WriteHistory.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>
#include <map>

namespace vcl::qt {
namespace {

// No index into a state's formats can reach this value, so it marks a break without a field of its
// own.
constexpr std::size_t kParagraphBreak = std::numeric_limits<std::size_t>::max();

// While it lives, edits of the document go into no history, and are not the user's.
class NoHistory {
 public:
  // Must not be nested: the inner one's end would clear the flag and turn the history on while the
  // outer edit still runs.
  NoHistory(QTextDocument& document, bool& editing) : document_(document), editing_(editing) {
    editing_ = true;
    document_.setUndoRedoEnabled(false);
  }
  NoHistory(const NoHistory&) = delete;
  NoHistory& operator=(const NoHistory&) = delete;
  ~NoHistory() {
    document_.setUndoRedoEnabled(true);
    editing_ = false;
  }

 private:
  QTextDocument& document_;
  bool& editing_;
};

}  // namespace

WriteHistory::WriteHistory(QTextDocument& document, const std::function<QString()>& content)
    : document_(document), content_(content) {
  // What the user does after an undo makes what it took back gone for good.
  QObject::connect(&document, &QTextDocument::contentsChange, &document, [this] {
    // Without the flag, Redo's own changes would empty redo_ before it pops the state it is
    // restoring.
    if (!editing_) redo_.clear();
  });
}

void WriteHistory::Write(const std::function<void()>& write) {
  undo_.push_back(Taken());
  if (undo_.size() > kWritesKept) undo_.pop_front();
  // Cleared by hand, because the handler in the constructor ignores edits made under the flag.
  redo_.clear();
  OutsideHistory(write);
}

void WriteHistory::AfterWrite(const std::function<void()>& edit) { OutsideHistory(edit); }

void WriteHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

bool WriteHistory::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(Taken());
  // Restore reads the state by reference, so it is popped only afterwards.
  Restore(undo_.back());
  undo_.pop_back();
  return true;
}

bool WriteHistory::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(Taken());
  Restore(redo_.back());
  redo_.pop_back();
  return true;
}

WriteHistory::State WriteHistory::Taken() const {
  State state;
  state.content = content_();
  std::map<int, std::size_t> formatOf;  // the document's format index to the state's
  for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
    if (block != document_.begin()) {
      state.fragmentLengths.push_back(1);
      state.fragmentFormats.push_back(kParagraphBreak);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Formats are numbered as they first appear: document indices 7, 3, 7 become 0, 1, 0, with
      // two formats stored.
      const auto [found, isNew] =
          formatOf.try_emplace(fragment.charFormatIndex(), state.formats.size());
      if (isNew) state.formats.push_back(fragment.charFormat());
      state.fragmentLengths.push_back(fragment.length());
      state.fragmentFormats.push_back(found->second);
    }
  }
  return state;
}

void WriteHistory::Restore(const State& state) {
  OutsideHistory([&] {
    QTextCursor cursor(&document_);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Removing the text leaves one paragraph, which would otherwise keep its old block format.
    cursor.setBlockFormat(QTextBlockFormat());
    qsizetype position = 0;
    for (std::size_t i = 0; i < state.fragmentLengths.size(); ++i) {
      const int length = state.fragmentLengths[i];
      if (state.fragmentFormats[i] == kParagraphBreak) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
      } else {
        // The lengths walk through content, where a break counts as one character: lengths 2, 1, 1
        // insert mid(0, 2), a break, then mid(3, 1).
        cursor.insertText(state.content.mid(position, length),
                          state.formats[state.fragmentFormats[i]]);
      }
      position += length;
    }
    cursor.endEditBlock();
  });
}

void WriteHistory::OutsideHistory(const std::function<void()>& edit) {
  const NoHistory noHistory(document_, editing_);
  edit();
}

}  // namespace vcl::qt
