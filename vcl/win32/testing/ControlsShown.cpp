// Controls as the screen shows them: focus, cursor, geometry, captions, icons, fonts, tooltips.

#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/MessageLoop.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl::testing {
namespace {

using win32::FromWide;
using win32::ToWide;
using win32::Unscaled;

// Gives the size as "32x32", or an empty string when there is no icon or it cannot be read, which
// WindowIconSizes takes as nothing to list. The colour bitmap is measured first, as an icon
// without one has only its mask.
std::string IconSize(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  // GetIconInfo makes new bitmaps for its caller, so both are deleted here, or each call would
  // leak two GDI objects.
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

// The font that the control draws with, as it reports it.
HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

}  // namespace

// System cursors are shared, so loading the wait cursor again gives the same handle and comparing
// handles is enough.
bool BusyCursorShown() { return GetCursor() == LoadCursorW(nullptr, IDC_WAIT); }

bool HasFocus(const TWinControl& control) { return GetFocus() == WindowOf(control); }

// A window without a parent gives its client size at 0, 0; a child gives its outer rectangle
// within the parent's client area.
TBounds NativeGeometry(const TControl& control) {
  HWND handle = WindowOf(control);
  RECT rect;
  if (GetParent(handle) == nullptr) {
    GetClientRect(handle, &rect);
    return {0, 0, Unscaled(handle, rect.right), Unscaled(handle, rect.bottom)};
  }
  GetWindowRect(handle, &rect);
  // The rectangle is passed as two points, its top left and bottom right corners, and a null
  // source window stands for screen coordinates.
  MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
  return {Unscaled(handle, rect.left), Unscaled(handle, rect.top),
          Unscaled(handle, rect.right - rect.left), Unscaled(handle, rect.bottom - rect.top)};
}

String ShownCaption(const TLabel& label) {
  HWND handle = WindowOf(label);
  // The reported length may be more than the text needs, so the buffer is cut to the count
  // actually copied. For "Name" it holds five characters, the fifth for the NUL, and shrinks to
  // four.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return FromWide(text);
}

// Reads the icon of the window class, so the list holds one size or is empty.
std::vector<std::string> WindowIconSizes(const TForm& form) {
  HWND handle = WindowOf(form);
  std::vector<std::string> sizes;
  const std::string size = IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(handle, GCLP_HICON)));
  if (!size.empty()) sizes.push_back(size);
  return sizes;
}

String ToolTip(const TControl& control) {
  HWND handle = WindowOf(control);
  wchar_t text[256] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The tooltip control finds a tool by the pair of parent window and control handle. Both must
  // match what the tool was registered with; if none matches, the zeroed buffer gives an empty
  // string.
  tool.hwnd = GetParent(handle);
  tool.uId = reinterpret_cast<UINT_PTR>(handle);
  tool.uFlags = TTF_IDISHWND;
  tool.lpszText = text;
  SendMessageW(win32::ToolTips(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return FromWide(text);
}

int CaptionTextWidth(const TButton& button) {
  HWND handle = WindowOf(button);
  const std::wstring caption = ToWide(button.Caption());
  HDC dc = GetDC(handle);
  // A DC fresh from GetDC has the default font, not the control's, so the width would be wrong
  // without this. The previous font goes back before the DC is released.
  const HGDIOBJ previous = SelectObject(dc, FontOf(handle));
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(handle, dc);
  return Unscaled(handle, size.cx);
}

int CaptionRoom(const TButton& button) {
  HWND handle = WindowOf(button);
  RECT margins{};
  SendMessageW(handle, BCM_GETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  RECT area;
  GetClientRect(handle, &area);
  // The edge is taken off on both sides. With a client width of 100, an edge of 2 and margins of 1
  // each, 94 pixels remain before unscaling, to compare with CaptionTextWidth.
  const int frame = 2 * GetSystemMetricsForDpi(SM_CXEDGE, static_cast<UINT>(win32::DpiOf(handle)));
  return Unscaled(handle, area.right - frame - margins.left - margins.right);
}

std::string FontFamilyShown(const TControl& control) {
  HWND handle = WindowOf(control);
  HDC dc = GetDC(handle);
  const HGDIOBJ previous = SelectObject(dc, FontOf(handle));
  wchar_t face[LF_FACESIZE] = {};
  // Asks the DC for the face it really uses, which may differ from the name the font was created
  // with.
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  ReleaseDC(handle, dc);
  return ToUtf8(FromWide(face));
}

// The mouse rests on the character until the tooltip's delay has passed.
String CharacterHint(TRichEdit& editor, int textPosition) {
  HWND handle = WindowOf(editor);
  const String& text = editor.Text();
  auto position = static_cast<LPARAM>(textPosition);
  // The control counts a paragraph break as one character, the text as CR LF. In "a\r\nb" the b is
  // at 3 in the text, so one CR is taken off and the control is asked for 2.
  for (int i = 0; i + 1 < textPosition; ++i) {
    if (text[static_cast<std::size_t>(i)] == u'\r') --position;
  }
  POINTL start{};
  SendMessageW(handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&start), position);
  POINT point{start.x + 2, start.y + 2};
  const LPARAM at = MAKELPARAM(point.x, point.y);
  HWND tips = win32::ToolTips();
  // Hides a tooltip left from before, so that the wait below cannot end on an old one.
  SendMessageW(tips, TTM_POP, 0, 0);
  SendMessageW(handle, WM_MOUSEMOVE, 0, at);
  // Changes the point in place, so the client coordinates for the mouse messages had to be packed
  // before this. The cursor and the message's own point want screen coordinates.
  ClientToScreen(handle, &point);
  SetCursorPos(point.x, point.y);
  MSG move{handle, WM_MOUSEMOVE, 0, at, GetTickCount(), point};
  SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  // The tooltip's delay runs on a timer whose messages need the loop. The wait ends once the
  // tooltip shows, or after 75 rounds of 20 ms, about 1.5 seconds; then the result is empty.
  for (int wait = 0; wait < 75 && !IsWindowVisible(tips); ++wait) {
    ProcessMessages();
    Sleep(20);
  }
  wchar_t shown[512] = {};
  if (IsWindowVisible(tips)) GetWindowTextW(tips, shown, 512);
  SendMessageW(tips, TTM_POP, 0, 0);
  return FromWide(shown);
}

}  // namespace vcl::testing
