#pragma once

// A command on a long text holds the thread for seconds: in the window's own code, and inside
// the control's reading of a stream as it writes. While one runs, the window answers if it has
// not for a while, each time the window's code asks it to keep answering or the control asks the
// stream for more: it repaints, serves messages sent to it, shows the busy cursor and, once a
// write has run for a second, its progress. Input waits in the queue until the command is done;
// what reaches the window while it answers and would start another command or change the text
// is refused; a close request stops a write that can be dropped, and is carried out once the
// command has returned. Under Wine 8 the control asks for the whole stream within its first
// tenth of a second and then builds the text without asking again, which is why a long text
// goes in in pieces (Editor.cpp).

#include <cstddef>
#include <cstdint>

#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

class LongCommand {
 public:
  // A command; or, inside one or on its own, a write that fills a control that is to take
  // editor's place, stoppable when dropping that control leaves the editor exactly as before.
  explicit LongCommand(HWND editor = nullptr, bool stoppable = false);
  ~LongCommand();
  LongCommand(const LongCommand&) = delete;
  LongCommand& operator=(const LongCommand&) = delete;

  // From the window's own long work: answers if it is time to.
  static void KeepAnswering();
  // From a write's stream callback, with how far it has read: false when the stream is to stop.
  static bool Streamed(std::size_t done, std::size_t total);
  // The write was stopped: what it filled is to be dropped.
  static bool Stopping();
  // The window is answering in the middle of a command.
  static bool Answering();
  // Meanwhile, a message that would start another command or change the text is refused.
  static bool Refuses(UINT message);
  // A close request while a command runs is held until it has returned: true if held.
  static bool HoldsClose(HWND window);

 private:
  static bool AnswerIfDue();
  static void Answer();
  void ShowProgress(std::size_t done, std::size_t total) const;

  LongCommand* outer_;
  HWND editor_;
  bool stoppable_;
  std::uint64_t started_;
};

}  // namespace vcl::win32
