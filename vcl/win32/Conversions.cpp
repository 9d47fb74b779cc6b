/*
 * Converts text, colours and pixel sizes between the layer and Win32, scaling by the DPI kept as a
 * property on the root window.
 */
#include "vcl/win32/Conversions.h"

namespace vcl::win32 {
namespace {

constexpr const wchar_t* kDpiProperty = L"vcl.dpi";

}  // namespace

std::wstring ToWide(const String& text) { return {text.begin(), text.end()}; }

String FromWide(const std::wstring& text) { return {text.begin(), text.end()}; }

COLORREF ToColorRef(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
  const TRgb rgb = RgbOf(color);
  return RGB(rgb.Red, rgb.Green, rgb.Blue);
}

// A window that has not said its DPI (the parking place) has the one the system gives it.
int DpiOf(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  if (root == nullptr) root = window;
  const auto kept = reinterpret_cast<INT_PTR>(GetPropW(root, kDpiProperty));
  // GetPropW gives null for a property that is not set, so 0 means no DPI is kept.
  if (kept != 0) return static_cast<int>(kept);
  const UINT dpi = GetDpiForWindow(root);
  return dpi != 0 ? static_cast<int>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void SetDpi(HWND topLevel, int dpi) {
  SetPropW(topLevel, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

// MulDiv rounds to the nearest: at 120 DPI, 5 becomes 6 (from 6.25), and Unscaled turns 6 back
// into 5 (from 4.8).
int Scaled(HWND window, int pixels) {
  return MulDiv(pixels, DpiOf(window), USER_DEFAULT_SCREEN_DPI);
}

int Unscaled(HWND window, int pixels) {
  return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, DpiOf(window));
}

POINT PositionOf(HWND control, int character) {
  POINTL point{};
  // A rich edit fills in the point passed as wParam; a plain edit control would return the
  // position instead.
  SendMessageW(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), character);
  return {point.x, point.y};
}

}  // namespace vcl::win32
