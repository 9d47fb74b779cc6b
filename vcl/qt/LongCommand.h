#pragma once

// A command on a long text holds the GUI thread for as long as it works. While one runs, the
// window answers if it has not for a while, each time the window's own long work asks it to
// keep answering: it repaints, runs its timers and serves the window system, with the busy
// cursor showing from the first answer and, once the command has run for a second, a progress
// bar along the bottom of the window. Input waits until the command is done; another command that
// reaches the window meanwhile (from the accessibility bus, say) is refused; a close request
// is carried out once the command has returned.

#include <QElapsedTimer>

class QWidget;

namespace vcl::qt {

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
  // A close request for the window while a command runs: true when it is held until the
  // command has returned.
  static bool HoldsClose(QWidget& window);
  // How long at least between two answers; tests answer every time they may, so as not to
  // depend on how fast the work goes. Gives the interval until now.
  static qint64 SetAnswerInterval(qint64 milliseconds);

 private:
  static void Answer();
  static void ShowProgress();

  LongCommand* outer_;
};

}  // namespace vcl::qt
