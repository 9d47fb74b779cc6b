#pragma once

// The windows that hold controls: the form's and panels' class, the parking place of controls
// without a parent, and the one tooltip window.

#include <filesystem>
#include <vector>

#include "vcl/win32/Conversions.h"

namespace vcl::win32 {

// The parking place of controls that have no parent yet: child windows need one.
HWND ParkingWindow();
// Destroys a control that is no longer shown once the loop runs again, not in the middle of a
// command: under Wine, a control with a long text of many colours takes long to go.
void DestroyLater(HWND control);
// The class of the form's window and of panels: it hands its children's notifications on.
const wchar_t* ContainerClass();
// Sent to the form with the HDROP of files dropped on an editor, which frees it itself.
constexpr UINT kFilesDroppedOnEditor = WM_APP + 5;
// The paths that a drop of files carries, in its order.
std::vector<std::filesystem::path> DroppedFiles(HDROP drop);
// Answers the messages that a container receives for its children; false when it is not one.
bool HandleChildMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result);
// The one tooltip window, which shows the hints of every control.
HWND ToolTips();

}  // namespace vcl::win32
