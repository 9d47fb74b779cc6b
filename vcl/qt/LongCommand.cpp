#include "vcl/qt/LongCommand.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/KeepAnswering.h"
#include "vcl/ScopedValue.h"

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
// The user chose to stop the command that runs; then what it changed is being taken back.
bool stopping = false;
bool reverting = false;
std::vector<Revertible*> followed;
QPointer<QProgressBar> progress;
// Often enough that the window never seems to hang, seldom enough to cost nothing next to the
// work.
qint64 answerInterval = 40;

}  // namespace

LongCommand::LongCommand() : outer_(std::exchange(running, this)) {
  if (outer_ != nullptr || reverting) return;
  for (Revertible* revertible : followed) revertible->Checkpoint();
  sinceStart.start();
  sinceAnswer.start();
}

LongCommand::~LongCommand() {
  running = outer_;
  if (outer_ != nullptr) return;
  if (std::exchange(stopping, false)) Stop();
  if (std::exchange(busy, false)) QApplication::restoreOverrideCursor();
  delete progress;
  if (QWidget* window = closing.data()) {
    closing = nullptr;
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
  }
}

// Once the user has chosen to stop, the command ends at the first answer that can end it; work
// that cannot end there goes on without answering, and is taken back after.
void LongCommand::KeepAnswering() {
  if (running == nullptr || answering || reverting) return;
  if (stopping) {
    if (StopEndsAHandler()) throw CommandStopped();
    return;
  }
  if (sinceAnswer.elapsed() < answerInterval) return;
  Answer();
  sinceAnswer.start();
  if (stopping && StopEndsAHandler()) throw CommandStopped();
}

bool LongCommand::Answering() { return answering; }

bool LongCommand::Running() { return running != nullptr; }

bool LongCommand::HoldsClose(QWidget& window) {
  if (running == nullptr) return false;
  if (stopping) return true;
  const String question =
      u"Команда ещё выполняется. Остановить её? Текст останется таким, "
      u"каким был до неё.";
  if (AskToStop(Application->Title(), question)) {
    stopping = true;
    closing = &window;
  }
  return true;
}

void LongCommand::Follow(Revertible& revertible) { followed.push_back(&revertible); }

void LongCommand::Unfollow(Revertible& revertible) {
  followed.erase(std::remove(followed.begin(), followed.end(), &revertible), followed.end());
}

// What the command changed goes back, without answering: nothing else may happen meanwhile, and
// the work of taking it back is no command with a checkpoint of its own.
void LongCommand::Stop() {
  const ScopedValue takingBack(reverting, true);
  for (Revertible* revertible : followed) revertible->Revert();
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
