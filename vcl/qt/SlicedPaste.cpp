#include "vcl/qt/SlicedPaste.h"

#include <QApplication>
#include <QProgressBar>
#include <algorithm>

#include "vcl/qt/LongCommand.h"
#include "vcl/qt/RichTextEdit.h"

namespace vcl::qt {
namespace {

// A slice costs about 15 ms here, so that the window answers between two of them.
constexpr qsizetype kSlice = 256 * 1024;
// A paste that takes longer than this shows how far it has come.
constexpr qint64 kProgressAfterMs = 1000;

}  // namespace

SlicedPaste::SlicedPaste(QPlainTextEdit& editor)
    : editor_(editor), progress_(new QProgressBar(&editor)) {
  progress_->hide();
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, &editor, [this] {
    Slice(SliceEnd());
    if (pastedSoFar_ == pasted_.size()) {
      End();
    } else {
      ShowProgress();
    }
  });
}

SlicedPaste::~SlicedPaste() {
  if (Active()) QApplication::restoreOverrideCursor();
}

void SlicedPaste::Start(const QString& text) {
  pasted_ = text;
  pastedSoFar_ = 0;
  cursor_ = editor_.textCursor();
  clock_.start();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  timer_.start();
  Slice(SliceEnd());
}

// A slice never ends between the CR and the LF of one line break, which would make two, nor
// inside a surrogate pair.
qsizetype SlicedPaste::SliceEnd() const {
  qsizetype end = std::min(pastedSoFar_ + kSlice, pasted_.size());
  if (end < pasted_.size() && (pasted_[end - 1] == u'\r' || pasted_[end - 1].isHighSurrogate())) {
    ++end;
  }
  return end;
}

// Every slice joins the first one's undo step.
void SlicedPaste::Slice(qsizetype end) {
  if (pastedSoFar_ == 0) {
    cursor_.beginEditBlock();
  } else {
    cursor_.joinPreviousEditBlock();
  }
  cursor_.insertText(Storable(pasted_.mid(pastedSoFar_, end - pastedSoFar_)));
  cursor_.endEditBlock();
  pastedSoFar_ = end;
}

void SlicedPaste::Finish() {
  if (!Active()) return;
  Slice(pasted_.size());
  End();
}

// Raises textChanged once more, now that the paste is whole: what follows the editor's
// content by that signal skips it while slices go in.
void SlicedPaste::End() {
  timer_.stop();
  pasted_.clear();
  progress_->hide();
  QApplication::restoreOverrideCursor();
  editor_.setTextCursor(cursor_);
  editor_.ensureCursorVisible();
  const LongCommand command;
  emit editor_.textChanged();
}

void SlicedPaste::ShowProgress() {
  if (clock_.elapsed() < kProgressAfterMs) return;
  progress_->setValue(static_cast<int>(100 * pastedSoFar_ / pasted_.size()));
  if (progress_->isHidden()) {
    PlaceProgress();
    progress_->show();
  }
}

void SlicedPaste::PlaceProgress() {
  const QRect area = editor_.viewport()->geometry();
  const int height = progress_->sizeHint().height();
  progress_->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

}  // namespace vcl::qt
