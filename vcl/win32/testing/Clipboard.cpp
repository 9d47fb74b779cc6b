// What goes in through the clipboard or a drop, and what the clipboard holds.

#include <gtest/gtest.h>

#include <algorithm>

#include "vcl/testing/Testing.h"
#include "vcl/win32/Rtf.h"
#include "vcl/win32/testing/ClipboardData.h"
#include "vcl/win32/testing/Windows.h"

// After windows.h, which it needs.
#include <shlobj.h>

namespace vcl::testing {
namespace {

using win32::FromWide;
using win32::ToWide;

}  // namespace

void PutOnOpenClipboard(UINT format, const void* data, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::copy_n(static_cast<const char*>(data), size, static_cast<char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(format, memory);
}

// An HDROP as the shell makes one: DROPFILES, then each path and its NUL, then one more NUL.
void DropFiles(TRichEdit& editor, const std::vector<std::filesystem::path>& paths) {
  std::wstring names;
  for (const std::filesystem::path& path : paths) names += path.wstring() + L'\0';
  names += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
  GlobalUnlock(memory);
  SendMessageW(GetAncestor(WindowOf(editor), GA_ROOT), WM_DROPFILES,
               reinterpret_cast<WPARAM>(memory), 0);
}

void PasteText(TRichEdit& editor, const String& text) {
  const std::wstring wide = ToWide(text);
  OpenClipboard(WindowOf(editor));
  EmptyClipboard();
  PutOnOpenClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  CloseClipboard();
  PressKeys(editor, "Ctrl+V");
}

// The editor takes a paste whole before the call returns.
void StartPasteText(TRichEdit& editor, const String& text) { PasteText(editor, text); }

// The rich edit control takes rich text from the clipboard, never HTML: a browser's copy
// reaches it as plain text. Tests of formats on this backend paste rich text instead.
void PasteHtml(TRichEdit&, const std::string&) {
  ADD_FAILURE() << "the Windows rich edit control does not paste HTML; paste rich text instead";
}

void PasteInBold(TRichEdit& editor, const String& text, int points) {
  const win32::RtfFont bold{u"Arial", points * 2, DEFAULT_CHARSET, {fsBold}};
  const std::string rtf =
      *win32::RtfOf(text, bold, {{0, static_cast<int>(text.size()), clWindowText}});
  OpenClipboard(WindowOf(editor));
  EmptyClipboard();
  PutOnOpenClipboard(RegisterClipboardFormatW(CF_RTF), rtf.c_str(), rtf.size() + 1);
  CloseClipboard();
  PressKeys(editor, "Ctrl+V");
}

std::string ClipboardRichText() {
  std::string rtf;
  if (!OpenClipboard(nullptr)) return rtf;
  if (HANDLE data = GetClipboardData(RegisterClipboardFormatW(CF_RTF))) {
    rtf = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return rtf;
}

void PasteInColour(TRichEdit& editor, const String& text, TColor colour) {
  const win32::RtfFont font{u"Arial", 20, DEFAULT_CHARSET, {}};
  const std::string rtf = *win32::RtfOf(text, font, {{0, static_cast<int>(text.size()), colour}});
  OpenClipboard(WindowOf(editor));
  EmptyClipboard();
  PutOnOpenClipboard(RegisterClipboardFormatW(CF_RTF), rtf.c_str(), rtf.size() + 1);
  CloseClipboard();
  PressKeys(editor, "Ctrl+V");
}

// Line breaks as LF, as the clipboard has them on other systems; Windows' own are CR LF.
String ClipboardText() {
  String text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = FromWide(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  std::erase(text, u'\r');
  return text;
}

}  // namespace vcl::testing
