/*
 * Finds a font in which a button's caption fits the room its frame leaves. The given font is kept
 * if the caption fits; otherwise candidates are created and measured one by one, narrow faces
 * first and then smaller heights, and the first that fits is returned. If none does, the given
 * font comes back. A created font belongs to the CaptionFit and lasts until its next call or its
 * destruction, so the button must not go on using it after that.
 */
#include "vcl/win32/CaptionFit.h"

#include <string>
#include <vector>

namespace vcl::win32 {
namespace {

constexpr const wchar_t* kNarrowFaces[] = {L"Arial Narrow", L"Liberation Sans Narrow"};
constexpr int kLargestShrink = 2;

// The room a button's frame leaves for its caption.
int CaptionRoom(HWND button) {
  RECT margins{};
  SendMessageW(button, BCM_GETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  RECT area;
  GetClientRect(button, &area);
  const int edge = GetSystemMetricsForDpi(SM_CXEDGE, static_cast<UINT>(win32::DpiOf(button)));
  // With a client width of 90, edges of 2 and text margins of 1, this leaves 90 - 4 - 1 - 1 = 84
  // pixels.
  return area.right - 2 * edge - margins.left - margins.right;
}

int TextWidth(HWND window, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(window);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size.cx;
}

// GDI substitutes another face when the one asked for is not installed; this gives the face really
// in use.
std::wstring FaceOf(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  const HGDIOBJ previous = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return face;
}

std::wstring WindowText(HWND window) {
  // One more than the length, as GetWindowTextW also writes a terminating null; the resize then
  // drops it.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<LOGFONTW> Candidates(HWND button, const LOGFONTW& font) {
  std::vector<LOGFONTW> candidates;
  for (const wchar_t* face : kNarrowFaces) {
    LOGFONTW narrow = font;
    std::wstring(face).copy(narrow.lfFaceName, LF_FACESIZE - 1);
    // copy adds no terminator, and the tail of the original face name would otherwise remain.
    narrow.lfFaceName[std::wstring(face).size()] = L'\0';
    candidates.push_back(narrow);
  }
  for (int shrink = 1; shrink <= kLargestShrink; ++shrink) {
    LOGFONTW smaller = font;
    // Either sign of the height moves towards zero: where Scaled leaves the numbers as they are,
    // -12 gives -11 and -10, and 16 gives 15 and 14.
    smaller.lfHeight += font.lfHeight < 0 ? Scaled(button, shrink) : -Scaled(button, shrink);
    candidates.push_back(smaller);
  }
  return candidates;
}

}  // namespace

HFONT CaptionFit::For(HWND button, HFONT font) {
  Release();
  const std::wstring caption = WindowText(button);
  const int room = CaptionRoom(button);
  if (font == nullptr || TextWidth(button, font, caption) <= room) return font;
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  for (const LOGFONTW& candidate : Candidates(button, description)) {
    fitted_ = CreateFontIndirectW(&candidate);
    // Creating a font succeeds even for a missing face, so the name is compared before the width
    // counts.
    if (FaceOf(button, fitted_) == candidate.lfFaceName &&
        TextWidth(button, fitted_, caption) <= room)
      return fitted_;
    Release();
  }
  return font;
}

void CaptionFit::Release() {
  if (fitted_ != nullptr) DeleteObject(fitted_);
  fitted_ = nullptr;
}

}  // namespace vcl::win32
