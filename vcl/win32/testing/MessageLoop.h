#pragma once

// The message loop as the helpers that act on windows run it.

#include <windows.h>

namespace vcl::testing {

// What the message loop does with each message, until none is left.
void Dispatch(MSG& message);
void ProcessMessages();

}  // namespace vcl::testing
