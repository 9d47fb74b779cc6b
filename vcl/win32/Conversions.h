#pragma once

// Between the layer's types and Win32's: text, colours, and pixels at a window's scale.

#include <windows.h>
// The headers of the controls need <windows.h> before them.
#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>
// The layer's own names, not the character-set macros of <windows.h>.
#undef CreateWindow
#undef FindResource
#undef DEFAULT_CHARSET
#undef RUSSIAN_CHARSET

#include <string>

#include "vcl/Graphics.h"
#include "vcl/String.h"

namespace vcl::win32 {

std::wstring ToWide(const String& text);
String FromWide(const std::wstring& text);
COLORREF ToColorRef(TColor color);
// Sizes in the descriptions are at 96 dots per inch; a window shows them at the DPI of the
// monitor it is on, which each top-level window keeps for itself and its children.
int DpiOf(HWND window);
void SetDpi(HWND topLevel, int dpi);
// Between the descriptions' pixels and the window's own.
int Scaled(HWND window, int pixels);
int Unscaled(HWND window, int pixels);
// Where a rich edit control draws a character: its top left, in the control's pixels.
POINT PositionOf(HWND control, int character);

}  // namespace vcl::win32
