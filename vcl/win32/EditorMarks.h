#pragma once

// The layer's marks, drawn over the rich edit control once it has painted: its text and formats
// stay as they are, and no clipboard, file or undo step sees them.

#include <vector>

#include "vcl/Native.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

// Tints the marked characters that are in view and draws a line under them; drawing again over
// a part that the control did not paint anew changes nothing there.
void DrawMarks(HWND control, const std::vector<native::Range>& marks);

}  // namespace vcl::win32
