/*
 * Runs a bound handler so that nothing it throws gets past the call.
 */
#include "vcl/Object.h"

#include <cstdio>

#include "vcl/Forms.h"
#include "vcl/KeepAnswering.h"

namespace vcl {

void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept {
  if (!handler) return;
  try {
    const StoppableHandler running;
    handler(sender);
  } catch (const CommandStopped&) {
    // The user stopped the command: nothing to say.
  } catch (...) {
    // Showing the error may throw too, and leaving a noexcept function that way would end the
    // program.
    try {
      Application->HandleException(sender);
    } catch (...) {
      std::fputs("an error occurred while an error was being shown\n", stderr);
    }
  }
}

}  // namespace vcl
