#pragma once

// A command on a long text holds the GUI thread for as long as it works. While one runs, the
// window answers if it has not for a while, each time the window's own long work asks it to
// keep answering: it repaints, runs its timers and serves the window system, with the busy
// cursor showing from the first answer and, once the command has run for a second, a progress
// bar along the bottom of the window. Input waits until the command is done; another command that
// reaches the window meanwhile (from the accessibility bus, say) is refused. A close request
// asks whether to stop the command: if so, the command ends at its next answer where that can
// end it, what it changed is taken back, and the window closes; if not, it goes on, and the
// window stays.

#include <QElapsedTimer>

class QWidget;

namespace vcl::qt {

// What a command may change, taken back to where it was as the command began when the user
// stops the command.
class Revertible {
 public:
  virtual void Checkpoint() = 0;
  virtual void Revert() = 0;

 protected:
  ~Revertible() = default;
};

class LongCommand {
 public:
  // A command; one opened inside another belongs to the outer one.
  LongCommand();
  ~LongCommand();
  LongCommand(const LongCommand&) = delete;
  LongCommand& operator=(const LongCommand&) = delete;

  // From the window's own long work: answers if it is time to.
  static void KeepAnswering();
  // The window is answering in the middle of a command: what reaches it now and would start
  // another command or change the text is refused.
  static bool Answering();
  // A command runs, from its start to its end.
  static bool Running();
  // A close request for the window while a command runs: true when the window is to stay open
  // for now, the user having said whether to stop the command.
  static bool HoldsClose(QWidget& window);
  // Each command, as it begins, takes a checkpoint of what follows here.
  static void Follow(Revertible& revertible);
  static void Unfollow(Revertible& revertible);
  // How long at least between two answers; tests answer every time they may, so as not to
  // depend on how fast the work goes. Gives the interval until now.
  static qint64 SetAnswerInterval(qint64 milliseconds);

 private:
  static void Answer();
  static void ShowProgress();
  static void Stop();

  LongCommand* outer_;
};

}  // namespace vcl::qt
