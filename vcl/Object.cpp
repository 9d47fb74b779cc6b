#include "vcl/Object.h"

#include <cstdio>

#include "vcl/Forms.h"

namespace vcl {

void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept {
  if (!handler) return;
  try {
    handler(sender);
  } catch (...) {
    try {
      Application->HandleException(sender);
    } catch (...) {
      std::fputs("an error occurred while an error was being shown\n", stderr);
    }
  }
}

}  // namespace vcl
