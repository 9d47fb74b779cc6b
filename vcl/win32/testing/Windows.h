#pragma once

// A control's window, found as whatever walks the windows finds it: the form's among this
// thread's windows by the name it holds, the control's among the form's children by its own.

#include "vcl/Controls.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::testing {

// Throws when the control or its form has no name, or no window holds it.
HWND WindowOf(const TControl& control);

}  // namespace vcl::testing
