#pragma once

namespace vcl {

// Long work of the window's own calls this now and then: while a command runs, the window
// answers meanwhile, where its toolkit lets it.
void KeepAnswering();

// What KeepAnswering throws inside an event handler once the user has chosen to stop the long
// command that runs it: the handler ends there, quietly, and the backend takes the command's
// changes back. It is no error, so no std::exception.
struct CommandStopped {};

// While one lives, an event handler runs, which a stop may end: CallHandler opens one.
class StoppableHandler {
 public:
  StoppableHandler();
  ~StoppableHandler();
  StoppableHandler(const StoppableHandler&) = delete;
  StoppableHandler& operator=(const StoppableHandler&) = delete;
};
// While one lives, a stop waits: for code that the toolkit calls in the middle of its own work,
// through which no exception may pass, even where that code calls handlers.
class StopWaits {
 public:
  StopWaits();
  ~StopWaits();
  StopWaits(const StopWaits&) = delete;
  StopWaits& operator=(const StopWaits&) = delete;

 private:
  int handlersOutside_;
};
// Whether a CommandStopped thrown now would end a handler, and nothing else: inside one, and not
// on the way out of another exception.
bool StopEndsAHandler();

}  // namespace vcl
