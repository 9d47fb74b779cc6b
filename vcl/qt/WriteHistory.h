#pragma once

// The undo history of whole writes, kept apart from the document's own. The document would keep,
// for each write, one record per fragment of the content it replaced and one per colour changed
// after it, and it can only drop its history as a whole: on large texts that grows by a hundred
// megabytes a replace. Here each write keeps the content it replaced with that content's formats,
// compactly, for the last two writes; the document's own history holds what happened since the
// last write, and undo goes on past it into this one.

#include <QString>
#include <QTextCharFormat>
#include <deque>
#include <functional>
#include <vector>

class QTextDocument;

namespace vcl::qt {

class WriteHistory {
 public:
  static constexpr std::size_t kWritesKept = 2;

  // The content is the document's, with paragraph breaks as U+2029.
  WriteHistory(QTextDocument& document, const std::function<QString()>& content);

  // Keeps the content as it is, then edits the document outside of any history: a write, or the
  // colours that belong to the write before them.
  void Write(const std::function<void()>& write);
  void AfterWrite(const std::function<void()>& edit);

  void Clear();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Each is false when there was nothing to take back or bring again.
  bool Undo();
  bool Redo();

 private:
  struct State {
    QString content;
    std::vector<int> fragmentLengths;
    std::vector<std::size_t> fragmentFormats;  // into formats; a paragraph break has none
    std::vector<QTextCharFormat> formats;
  };

  State Taken() const;
  void Restore(const State& state);
  void OutsideHistory(const std::function<void()>& edit);

  QTextDocument& document_;
  std::function<QString()> content_;
  std::deque<State> undo_;
  std::vector<State> redo_;
  bool editing_ = false;
};

}  // namespace vcl::qt
