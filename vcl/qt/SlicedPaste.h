#pragma once

// A large plain paste put into the editor in slices from the event loop, as one undo step,
// while the window keeps answering; after a second a progress bar along the bottom of the
// editor shows how far it has come.

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTimer>

class QProgressBar;

namespace vcl::qt {

class SlicedPaste {
 public:
  // Pastes of this many characters or more go in in slices.
  static constexpr qsizetype kSliced = 1024 * 1024;

  explicit SlicedPaste(QPlainTextEdit& editor);
  // Closing the window in the middle of a paste leaves the part pasted so far.
  ~SlicedPaste();
  SlicedPaste(const SlicedPaste&) = delete;
  SlicedPaste& operator=(const SlicedPaste&) = delete;

  bool Active() const { return timer_.isActive(); }
  // Puts the first slice in at the caret, and the rest from the event loop.
  void Start(const QString& text);
  // Puts the rest in at once.
  void Finish();
  // Lays the progress bar along the bottom of the editor's viewport.
  void PlaceProgress();

 private:
  void Slice(qsizetype end);
  qsizetype SliceEnd() const;
  void ShowProgress();
  void End();

  QPlainTextEdit& editor_;
  QString pasted_;
  qsizetype pastedSoFar_ = 0;
  QTextCursor cursor_;
  QTimer timer_;
  QElapsedTimer clock_;
  QProgressBar* progress_;
};

}  // namespace vcl::qt
