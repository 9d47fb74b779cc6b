#pragma once

// Error boxes can be answered before they are shown, as tests need: while an answerer is set,
// each box goes to it instead of the screen, whatever the backend.

#include <functional>

#include "vcl/String.h"

namespace vcl {

using ErrorBoxAnswerer = std::function<void(const String& title, const String& message)>;
void SetErrorBoxAnswerer(ErrorBoxAnswerer answerer);

}  // namespace vcl
