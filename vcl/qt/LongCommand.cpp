#include "vcl/qt/LongCommand.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <utility>

namespace vcl::qt {
namespace {

constexpr qint64 kProgressAfterMs = 1000;

// The innermost command running; the outermost is the command, whose state this is.
LongCommand* running = nullptr;
bool answering = false;
// The busy cursor shows from the first answer on: a command that asks a question in a dialog
// of its own before its work shows the usual cursor there.
bool busy = false;
QElapsedTimer sinceStart;
QElapsedTimer sinceAnswer;
QPointer<QWidget> closing;
QPointer<QProgressBar> progress;
// Often enough that the window never seems to hang, seldom enough to cost nothing next to the
// work.
qint64 answerInterval = 40;

}  // namespace

LongCommand::LongCommand() : outer_(std::exchange(running, this)) {
  if (outer_ != nullptr) return;
  sinceStart.start();
  sinceAnswer.start();
}

LongCommand::~LongCommand() {
  running = outer_;
  if (outer_ != nullptr) return;
  if (std::exchange(busy, false)) QApplication::restoreOverrideCursor();
  delete progress;
  if (QWidget* window = closing.data()) {
    closing = nullptr;
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
  }
}

void LongCommand::KeepAnswering() {
  if (running == nullptr || answering || sinceAnswer.elapsed() < answerInterval) return;
  Answer();
  sinceAnswer.start();
}

bool LongCommand::Answering() { return answering; }

bool LongCommand::HoldsClose(QWidget& window) {
  if (running == nullptr) return false;
  closing = &window;
  return true;
}

qint64 LongCommand::SetAnswerInterval(qint64 milliseconds) {
  return std::exchange(answerInterval, milliseconds);
}

// Input stays queued for after the command: what the user does then acts on its result.
void LongCommand::Answer() {
  answering = true;
  if (!std::exchange(busy, true)) QApplication::setOverrideCursor(Qt::BusyCursor);
  if (sinceStart.elapsed() >= kProgressAfterMs) ShowProgress();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  answering = false;
}

// The command's progress is not known: the bar says only that it goes on.
void LongCommand::ShowProgress() {
  if (progress != nullptr) return;
  QWidget* window = QApplication::activeWindow();
  if (window == nullptr) return;
  progress = new QProgressBar(window);
  progress->setRange(0, 0);
  const int height = progress->sizeHint().height();
  progress->setGeometry(0, window->height() - height, window->width(), height);
  progress->show();
  progress->raise();
}

}  // namespace vcl::qt
