#pragma once

// A command that writes a long text into a fresh control holds the thread for seconds, inside
// the control's reading of the stream. Each time the control asks the stream for more, the
// window answers if it has not for a while: it repaints, serves messages sent to it, shows the
// busy cursor and, after a second, the progress. Input waits in the queue until the command is
// done, other commands are refused meanwhile, and a close request stops the write and is carried
// out once the command has returned. Under Wine 8 the control asks for the whole stream within
// its first tenth of a second and then builds the text without asking again, which is why a
// long text goes in in pieces (Editor.cpp).

#include <cstddef>
#include <cstdint>

#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

class LongWrite {
 public:
  // The write fills a control that is to take editor's place; stoppable when dropping that
  // control leaves the editor exactly as before.
  LongWrite(HWND editor, bool stoppable);
  ~LongWrite();
  LongWrite(const LongWrite&) = delete;
  LongWrite& operator=(const LongWrite&) = delete;

  // From a stream's callback, with how far it has read: false when the stream is to stop.
  static bool Streamed(std::size_t done, std::size_t total);
  // The write was stopped: what it filled is to be dropped.
  static bool Stopping();
  // A command's write is running: a message that would start another or change the text is
  // refused.
  static bool Refuses(UINT message);
  // A close request while a write runs is held until the command has returned: true if held.
  static bool HoldsClose(HWND window);
  // How long at least between two answers; tests answer on every read, so as not to depend on
  // how fast the control reads. Gives the interval until now.
  static std::uint64_t SetAnswerInterval(std::uint64_t milliseconds);

 private:
  void Answer(std::size_t done, std::size_t total);
  void ShowProgress(std::size_t done, std::size_t total);

  HWND editor_;
  bool stoppable_;
  std::uint64_t started_;
  std::uint64_t answered_;
  HWND progress_ = nullptr;
  HWND closing_ = nullptr;
};

}  // namespace vcl::win32
