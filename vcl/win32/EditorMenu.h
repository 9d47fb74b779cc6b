#pragma once

// The editor's context menu, in the window's language; the rich edit control has none of its own.

#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

enum EditorCommand : UINT { kUndo = 1, kRedo, kCut, kCopy, kPaste, kDelete, kSelectAll };

// The menu for the editor as it is now: items it cannot carry out are greyed.
HMENU MakeEditorMenu(HWND editor);
void RunEditorCommand(HWND editor, UINT command);

}  // namespace vcl::win32
