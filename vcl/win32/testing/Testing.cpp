/*
 * Drives live Win32 controls for tests as a user would and reads back what they show. Each helper
 * finds a control's window through HandleOf, sends or posts real messages to it, and mostly runs
 * ProcessMessages so that queued work is done before the test looks. Editor readers work on the
 * control's own content, where a paragraph break is one CR, and convert positions where the caller
 * counts CR LF. Context menus are watched through a thread hook, and stalls are timed from a
 * second thread. The helpers belong on the thread that owns the windows, since they pump that
 * thread's queue.
 */
#include "vcl/testing/Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>

#include "vcl/PositionMap.h"
#include "vcl/Text.h"
#include "vcl/win32/Rtf.h"
#include "vcl/win32/Win32Control.h"
#include "vcl/win32/testing/Pixels.h"

// After windows.h, which it needs.
#include <shlobj.h>

namespace vcl::testing {
namespace {

using win32::FromWide;
using win32::PixelsOf;
using win32::ToWide;
using win32::Unscaled;

// Throws instead of returning null, so the helpers below use the handle without checking it.
HWND HandleOf(const TControl& control) {
  HWND handle = win32::HandleOf(control);
  if (handle == nullptr) throw std::logic_error("no window for control " + control.Name());
  return handle;
}

// What the message loop does with each message, until none is left.
void Dispatch(MSG& message) {
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  // When this returns true the message has already been handled, for example Tab moving the focus,
  // so dispatching it again would process it twice.
  if (root != nullptr && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
}

const std::map<std::string, UINT> kKeys = {
    {"Tab", VK_TAB},     {"Return", VK_RETURN}, {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
    {"Home", VK_HOME},   {"End", VK_END},       {"Left", VK_LEFT},      {"Right", VK_RIGHT},
    {"Space", VK_SPACE}, {"Escape", VK_ESCAPE},
};

const std::map<std::string, UINT> kModifiers = {
    {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT}, {"Alt", VK_MENU}};

// Returns 0 for an unknown name, which PressKeys reports as a failure.
UINT KeyCode(const std::string& name) {
  if (const auto found = kKeys.find(name); found != kKeys.end()) return found->second;
  // "F5" becomes VK_F1 + 5 - 1, which is VK_F5. The length check leaves a lone "F" to the letter
  // case below.
  if (name.size() > 1 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])) != 0)
    return VK_F1 + static_cast<UINT>(std::stoi(name.substr(1))) - 1;
  // The virtual key codes of letters and digits equal their upper-case ASCII codes, so "v" and "V"
  // give the same key.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])) != 0)
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
  return 0;
}

// The key goes through the loop as the keyboard's would, with the modifiers held.
void SendKey(HWND target, UINT key, const std::vector<UINT>& modifiers) {
  // Shortcut handling asks the thread's keyboard state which modifiers are down, so the state is
  // changed for the length of the key press and put back at the end.
  BYTE saved[256];
  GetKeyboardState(saved);
  BYTE held[256];
  std::copy(std::begin(saved), std::end(saved), held);
  // The high bit of a key's byte means that the key is down.
  for (UINT modifier : modifiers) held[modifier] = 0x80;
  SetKeyboardState(held);
  // Bits 16 to 23 of a key message's lParam hold the scan code; the 1 added below is the repeat
  // count.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  const bool alt = std::find(modifiers.begin(), modifiers.end(), VK_MENU) != modifiers.end();
  // With Alt held, Windows reports keys as system key messages, and menu shortcuts depend on that.
  MSG down{target, alt ? UINT{WM_SYSKEYDOWN} : UINT{WM_KEYDOWN}, key, 1 | scan, 0, {}};
  Dispatch(down);
  // TranslateMessage may have posted a character message, which has to run while the modifiers
  // still count as held.
  ProcessMessages();
  // Bits 30 and 31 say that the key was down before and is now being released.
  MSG up{target, alt ? UINT{WM_SYSKEYUP} : UINT{WM_KEYUP}, key, 1 | scan | (LPARAM{3} << 30), 0,
         {}};
  Dispatch(up);
  ProcessMessages();
  SetKeyboardState(saved);
}

// The clipboard must already be open and emptied by the caller. The size is in bytes and includes
// the text's terminator.
void SetClipboard(UINT format, const void* data, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::copy_n(static_cast<const char*>(data), size, static_cast<char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  // On success the system owns the memory, so it is not freed here.
  SetClipboardData(format, memory);
}

char ColourCode(const CHARFORMAT2W& format) {
  // The automatic colour is tested first because crTextColor has no meaning while that effect is
  // set.
  if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return '.';
  return format.crTextColor == RGB(255, 0, 0) ? 'r' : 'o';
}

// Rich edit reports the format of a selection, so the character is selected for a moment and the
// earlier selection put back. The position counts a paragraph break as one character.
CHARFORMAT2W FormatAtContent(HWND editor, int position) {
  CHARRANGE saved{};
  SendMessageW(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  CHARRANGE one{position, position + 1};
  SendMessageW(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageW(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  return format;
}

String ContentOf(HWND editor) {
  // 1200 is the code page of UTF-16. The length is asked for in characters, and precisely, because
  // the buffer is sized from it.
  GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
  const auto count = static_cast<std::size_t>(
      SendMessageW(editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  std::wstring text(count + 1, L'\0');
  // The buffer size is given in bytes and has room for the terminator. GT_DEFAULT leaves each
  // paragraph break as a single CR, on which the position arithmetic in this code relies.
  GETTEXTEX request{static_cast<DWORD>((count + 1) * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr,
                    nullptr};
  // The control returns the number of characters copied, so the resize drops the terminator.
  text.resize(static_cast<std::size_t>(SendMessageW(editor, EM_GETTEXTEX,
                                                    reinterpret_cast<WPARAM>(&request),
                                                    reinterpret_cast<LPARAM>(text.data()))));
  return FromWide(text);
}

// The control's pixels as the screen shows them, counted where they lie close to a colour.
int PixelsLike(HWND window, COLORREF colour) {
  // Paints at once, so the pixels read below are current and not those of a pending repaint.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT area;
  GetClientRect(window, &area);
  HDC screen = GetDC(window);
  const std::vector<std::uint32_t> pixels = PixelsOf(screen, area);
  ReleaseDC(window, screen);
  int count = 0;
  for (const std::uint32_t pixel : pixels) {
    // Pixels are 0x00RRGGBB while a COLORREF keeps red in its lowest byte, hence the separate
    // extraction. The three differences are added: against pure red, (230, 20, 10) is 25 + 20 + 10
    // = 55 away and counts, while (225, 20, 20) is 70 away and does not. This lets in some of the
    // blended edges of glyphs.
    const int distance = std::abs(static_cast<int>((pixel >> 16) & 0xFF) - GetRValue(colour)) +
                         std::abs(static_cast<int>((pixel >> 8) & 0xFF) - GetGValue(colour)) +
                         std::abs(static_cast<int>(pixel & 0xFF) - GetBValue(colour));
    count += distance < 60 ? 1 : 0;
  }
  return count;
}

// Gives width and height as "32x32", or an empty string when there is no icon or it cannot be
// read.
std::string IconSize(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  // GetIconInfo hands out new bitmaps that the caller must delete; the icon itself stays with its
  // owner.
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

// The font that the control draws with, as it reports it.
HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

}  // namespace

void Activate(TForm& form) {
  form.Show();
  HWND window = HandleOf(form);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  ProcessMessages();
  // Windows may refuse to bring a window to the front, so the result is checked. The failure is
  // not fatal and the test goes on.
  if (GetForegroundWindow() != window) ADD_FAILURE() << "the window did not become active";
}

void Click(TButton& button) {
  // The message is sent, not posted, so the button has handled the click when the call returns;
  // the loop then runs whatever the click queued.
  SendMessageW(HandleOf(button), BM_CLICK, 0, 0);
  ProcessMessages();
}

void Type(TWinControl& control, const String& text) {
  // Each UTF-16 unit goes straight to the control's window as a character, past the dialog keys
  // and shortcuts that PressKeys goes through.
  for (char16_t c : text) SendMessageW(HandleOf(control), WM_CHAR, c, 1);
  ProcessMessages();
}

void PressKeys(TWinControl& control, const std::string& keys) {
  std::vector<UINT> modifiers;
  std::size_t from = 0;
  // Every part before a plus sign must be a modifier. "Ctrl+Shift+Z" collects Ctrl and Shift,
  // moves from to 5 and then 11, and leaves "Z" as the key.
  for (std::size_t plus = keys.find('+'); plus != std::string::npos; plus = keys.find('+', from)) {
    const auto found = kModifiers.find(keys.substr(from, plus - from));
    // The rest is then looked up whole: "Meta+S" has no key code and fails below.
    if (found == kModifiers.end()) break;
    modifiers.push_back(found->second);
    from = plus + 1;
  }
  const UINT key = KeyCode(keys.substr(from));
  if (key == 0) {
    ADD_FAILURE() << "not a key sequence: " << keys;
    return;
  }
  SendKey(HandleOf(control), key, modifiers);
}

// An HDROP as the shell makes one: DROPFILES, then each path and its NUL, then one more NUL.
void DropFiles(TRichEdit& editor, const std::vector<std::filesystem::path>& paths) {
  std::wstring names;
  for (const std::filesystem::path& path : paths) names += path.wstring() + L'\0';
  names += L'\0';
  // For C:\a and C:\b the names take 5 + 5 + 1 = 11 characters, or 22 bytes, after the 20 bytes of
  // the header.
  const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // The offset from the start of the block to the first path; the paths are copied to just that
  // place below.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
  GlobalUnlock(memory);
  // The drop goes to the top-level window that holds the editor, not to the editor itself.
  SendMessageW(GetAncestor(HandleOf(editor), GA_ROOT), WM_DROPFILES,
               reinterpret_cast<WPARAM>(memory), 0);
}

void PasteText(TRichEdit& editor, const String& text) {
  const std::wstring wide = ToWide(text);
  OpenClipboard(HandleOf(editor));
  EmptyClipboard();
  SetClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  // The clipboard must be closed before the keys are sent, because the editor opens it itself to
  // paste.
  CloseClipboard();
  PressKeys(editor, "Ctrl+V");
}

// The editor takes a paste whole before the call returns.
void StartPasteText(TRichEdit& editor, const String& text) { PasteText(editor, text); }

// The rich edit control takes rich text from the clipboard, never HTML: a browser's copy
// reaches it as plain text. Tests of formats on this backend paste rich text instead.
void PasteHtml(TRichEdit&, const std::string&) {
  // Fails the test openly, so that one relying on HTML cannot pass without having pasted anything.
  ADD_FAILURE() << "the Windows rich edit control does not paste HTML; paste rich text instead";
}

void PasteInBold(TRichEdit& editor, const String& text, int points) {
  // RTF measures font sizes in half-points, so 12 points are passed as 24.
  const win32::RtfFont bold{u"Arial", points * 2, DEFAULT_CHARSET, {fsBold}};
  const std::string rtf =
      *win32::RtfOf(text, bold, {{0, static_cast<int>(text.size()), clWindowText}});
  OpenClipboard(HandleOf(editor));
  EmptyClipboard();
  // Rich text is the only format put on the clipboard, so the paste cannot fall back to plain
  // text. Registering the same name gives the same format number everywhere in the session.
  SetClipboard(RegisterClipboardFormatW(CF_RTF), rtf.c_str(), rtf.size() + 1);
  CloseClipboard();
  PressKeys(editor, "Ctrl+V");
}

// Line breaks as LF, as the clipboard has them on other systems; Windows' own are CR LF.
String ClipboardText() {
  String text;
  // A clipboard that cannot be opened, or that holds no Unicode text, gives an empty string.
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = FromWide(static_cast<const wchar_t*>(GlobalLock(data)));
    // The data still belongs to the clipboard: it is unlocked but not freed, and its text is
    // copied before the clipboard is closed.
    GlobalUnlock(data);
  }
  CloseClipboard();
  std::erase(text, u'\r');
  return text;
}

void ResizeWindow(TForm& form, int clientWidth, int clientHeight) {
  HWND window = HandleOf(form);
  // The caller gives the client area, while SetWindowPos takes the whole window, so the rectangle
  // is scaled and then grown by borders, caption and menu.
  RECT frame{0, 0, win32::Scaled(window, clientWidth), win32::Scaled(window, clientHeight)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                     GetMenu(window) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  // The grown rectangle starts at negative coordinates, so the size is a difference: with borders
  // of 8, a client width of 800 spans -8 to 808, which is 816.
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ProcessMessages();
}

std::string ColourMap(TRichEdit& editor) {
  HWND handle = HandleOf(editor);
  const String content = ContentOf(handle);
  std::string map;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == u'\r') {
      // Two marks for one CR keep the map in step with text that has CR LF breaks: "ab", a break
      // and "c" with a red b give ".r||.".
      map += "||";
    } else {
      map += ColourCode(FormatAtContent(handle, static_cast<int>(i)));
    }
  }
  return map;
}

CharFormat FormatAt(TRichEdit& editor, int textPosition) {
  HWND handle = HandleOf(editor);
  // The caller counts a break as two characters and the control as one, so the position is
  // converted before the format is read.
  const int position = PositionMap(ContentOf(handle), u'\r').ToContent(textPosition);
  const CHARFORMAT2W format = FormatAtContent(handle, position);
  // An inch has 1440 twips, and 1440 / 96 = 15; a height of 180 twips is therefore 12 pixels.
  constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
  return {ToUtf8(FromWide(format.szFaceName)), static_cast<int>(format.yHeight) / kTwipsPerPixel,
          (format.dwEffects & CFE_BOLD) != 0, (format.dwEffects & CFE_ITALIC) != 0};
}

String DocumentText(const TRichEdit& editor) { return WithCrLfBreaks(ContentOf(HandleOf(editor))); }

// System cursors are shared, so loading the wait cursor again gives the same handle and comparing
// handles is enough.
bool BusyCursorShown() { return GetCursor() == LoadCursorW(nullptr, IDC_WAIT); }

std::vector<int> LineStartsOfFirstParagraph(TRichEdit& editor) {
  HWND handle = HandleOf(editor);
  const String content = ContentOf(handle);
  // Without a CR the search gives the largest size_t, which the minimum turns into the end of the
  // text.
  const auto paragraphEnd = static_cast<LRESULT>(std::min(content.find(u'\r'), content.size()));
  std::vector<int> starts;
  for (WPARAM line = 0;; ++line) {
    const LRESULT start = SendMessageW(handle, EM_LINEINDEX, line, 0);
    // The control answers -1 past its last line. The first line is kept even when the paragraph is
    // empty. With "aaaa bbbb" wrapped after the space and "cc" in the next paragraph, the end is
    // 9, so 0 and 5 are kept and 10 stops the loop.
    if (start < 0 || (line > 0 && start >= paragraphEnd)) break;
    starts.push_back(static_cast<int>(start));
  }
  return starts;
}

bool IsRedrawSuspended(const TRichEdit& editor) {
  // Turning redraw off with WM_SETREDRAW clears the visible style, which is the trace read here. A
  // control that is really hidden gives the same answer.
  return (GetWindowLongPtrW(HandleOf(editor), GWL_STYLE) & WS_VISIBLE) == 0;
}

// As the window shows it once the loop has run.
bool VerticalScrollBarShown(const TRichEdit& editor) {
  ProcessMessages();
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  GetScrollBarInfo(HandleOf(editor), OBJID_VSCROLL, &info);
  // The first state entry describes the scroll bar as a whole. A bar that is present but disabled
  // counts as not shown.
  return (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) == 0;
}

bool CaretInView(const TRichEdit& editor) {
  HWND handle = HandleOf(editor);
  CHARRANGE selection{};
  SendMessageW(handle, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // The end of the selection stands for the caret. Only the top left point of that position is
  // tested, so a line cut off at the bottom still counts as in view.
  POINTL point{};
  SendMessageW(handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), selection.cpMax);
  RECT area;
  GetClientRect(handle, &area);
  return point.x >= area.left && point.x < area.right && point.y >= area.top &&
         point.y < area.bottom;
}

bool Wraps(const TRichEdit& editor) {
  const auto style = GetWindowLongPtrW(HandleOf(editor), GWL_STYLE);
  // A horizontal scroll bar or automatic horizontal scrolling lets long lines run on, so wrapping
  // requires both styles to be absent.
  return (style & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0;
}

bool HasFocus(const TWinControl& control) { return GetFocus() == HandleOf(control); }

int RedPixels(const TRichEdit& editor) { return PixelsLike(HandleOf(editor), RGB(255, 0, 0)); }

int SelectionPixels(const TRichEdit& editor) {
  return PixelsLike(HandleOf(editor), GetSysColor(COLOR_HIGHLIGHT));
}

TBounds NativeGeometry(const TControl& control) {
  HWND handle = HandleOf(control);
  RECT rect;
  // A window without a parent reports its client size at 0, 0, leaving out its frame and its place
  // on the screen.
  if (GetParent(handle) == nullptr) {
    GetClientRect(handle, &rect);
    return {0, 0, Unscaled(handle, rect.right), Unscaled(handle, rect.bottom)};
  }
  GetWindowRect(handle, &rect);
  // Turns the screen rectangle into the parent's client coordinates by treating it as two points.
  MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
  return {Unscaled(handle, rect.left), Unscaled(handle, rect.top),
          Unscaled(handle, rect.right - rect.left), Unscaled(handle, rect.bottom - rect.top)};
}

String ShownCaption(const TLabel& label) {
  HWND handle = HandleOf(label);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return FromWide(text);
}

// The list has at most one entry, the large icon of the window class, and is empty when the class
// has none.
std::vector<std::string> WindowIconSizes(const TForm& form) {
  HWND handle = HandleOf(form);
  std::vector<std::string> sizes;
  const std::string size = IconSize(reinterpret_cast<HICON>(GetClassLongPtrW(handle, GCLP_HICON)));
  if (!size.empty()) sizes.push_back(size);
  return sizes;
}

String ToolTip(const TControl& control) {
  HWND handle = HandleOf(control);
  wchar_t text[256] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // A tool is identified by its parent window together with its own handle. Both must match how
  // the tool was registered; otherwise the zeroed buffer stays empty.
  tool.hwnd = GetParent(handle);
  tool.uId = reinterpret_cast<UINT_PTR>(handle);
  tool.uFlags = TTF_IDISHWND;
  tool.lpszText = text;
  SendMessageW(win32::ToolTips(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return FromWide(text);
}

int CaptionTextWidth(const TButton& button) {
  HWND handle = HandleOf(button);
  const std::wstring caption = ToWide(button.Caption());
  HDC dc = GetDC(handle);
  // A fresh device context holds the system font, so the control's own font must be selected
  // before measuring, and the old one put back before release.
  const HGDIOBJ previous = SelectObject(dc, FontOf(handle));
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(handle, dc);
  return Unscaled(handle, size.cx);
}

int CaptionRoom(const TButton& button) {
  HWND handle = HandleOf(button);
  RECT margins{};
  SendMessageW(handle, BCM_GETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  RECT area;
  GetClientRect(handle, &area);
  // Allows one edge on each side. With a client width of 100, an edge of 2 and margins of 1, the
  // room is 100 - 4 - 1 - 1 = 94 before unscaling. The result is in the same units as
  // CaptionTextWidth, so the two can be compared.
  const int frame = 2 * GetSystemMetricsForDpi(SM_CXEDGE, static_cast<UINT>(win32::DpiOf(handle)));
  return Unscaled(handle, area.right - frame - margins.left - margins.right);
}

std::string FontFamilyShown(const TControl& control) {
  HWND handle = HandleOf(control);
  HDC dc = GetDC(handle);
  const HGDIOBJ previous = SelectObject(dc, FontOf(handle));
  wchar_t face[LF_FACESIZE] = {};
  // GDI names the face it really selected, which can differ from the requested one when that font
  // is not installed.
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  ReleaseDC(handle, dc);
  return ToUtf8(FromWide(face));
}

namespace {

// Separators are kept here because the hook records the menu as it stands; callers and the key
// count leave them out.
struct ShownItem {
  MenuItem item;
  bool separator;
};

// Each item as the popup menu shows it: its caption, a tab and its keys.
std::vector<ShownItem> ItemsOf(HMENU menu) {
  std::vector<ShownItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    const String shown = FromWide(text);
    // "Copy", a tab and "Ctrl+C" split at 4. Without a tab the split falls at the end, and the
    // second minimum keeps substr within range, so the keys come out empty.
    const std::size_t tab = std::min(shown.find(u'\t'), shown.size());
    items.push_back({{shown.substr(0, tab), shown.substr(std::min(tab + 1, shown.size())),
                      (state & (MF_GRAYED | MF_DISABLED)) == 0},
                     (state & MF_SEPARATOR) != 0});
  }
  return items;
}

// The editor's context menu, opened as a right click opens it and watched on this thread as it
// shows: its items are read when it opens; once it waits for the user, it is closed, or the item
// with the caption is chosen with the arrow keys and Enter.
class ContextMenu {
 public:
  static std::vector<ShownItem> Open(TRichEdit& editor, const String& choose = {}) {
    // The hook is in place before the menu is asked for and lasts until this function returns.
    ContextMenu menu(choose);
    HWND handle = HandleOf(editor);
    RECT bounds;
    GetWindowRect(handle, &bounds);
    // WM_CONTEXTMENU takes screen coordinates; the point lies just inside the editor's corner.
    const LPARAM where = MAKELPARAM(bounds.left + 4, bounds.top + 4);
    SendMessageW(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), where);
    // Runs what the choice left in the queue, so its effect is visible to the caller.
    ProcessMessages();
    return menu.items_;
  }

 private:
  explicit ContextMenu(const String& choose)
      : choose_(choose),
        hook_(SetWindowsHookExW(WH_CALLWNDPROC, &Watch, nullptr, GetCurrentThreadId())) {
    watched = this;
  }
  ~ContextMenu() {
    UnhookWindowsHookEx(hook_);
    watched = nullptr;
  }
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  // Sees each sent message before the window does, so items_ holds the menu as it was before the
  // window handled its opening.
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && watched != nullptr) {
      if (sent.message == WM_INITMENUPOPUP) {
        watched->items_ = ItemsOf(reinterpret_cast<HMENU>(sent.wParam));
      } else if (sent.message == WM_ENTERIDLE && sent.wParam == MSGF_MENU && !watched->acted_) {
        // The menu loop can report idleness again and again; acting once keeps the keys from being
        // posted twice.
        watched->acted_ = true;
        watched->Act(sent.hwnd);
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // The keys go to the menu's loop, which reads the thread's keyboard messages.
  void Act(HWND owner) {
    const auto target = std::find_if(items_.begin(), items_.end(), [&](const ShownItem& shown) {
      // No caption, an unknown one or a disabled item all lead to the menu being closed without a
      // choice.
      return !choose_.empty() && shown.item.caption == choose_ && shown.item.enabled;
    });
    if (target == items_.end()) {
      EndMenu();
      return;
    }
    // The Down key passes over separators but stops at disabled items. In Undo, separator, Cut,
    // Copy, reaching Copy counts 3, so three presses go from no selection to Undo, Cut and Copy.
    const auto steps = std::count_if(items_.begin(), target + 1,
                                     [](const ShownItem& shown) { return !shown.separator; });
    for (auto step = steps; step > 0; --step) PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
  }

  // A hook procedure gets no pointer of its own, so the one live menu is found here. Two at once
  // would overwrite each other.
  static inline ContextMenu* watched = nullptr;
  String choose_;
  HHOOK hook_;
  bool acted_ = false;
  std::vector<ShownItem> items_;
};

}  // namespace

std::vector<MenuItem> ContextMenuItems(TRichEdit& editor) {
  std::vector<MenuItem> items;
  for (const ShownItem& shown : ContextMenu::Open(editor)) {
    if (!shown.separator) items.push_back(shown.item);
  }
  return items;
}

void UndoFromContextMenu(TRichEdit& editor) { ChooseFromContextMenu(editor, u"Отменить"); }

void ChooseFromContextMenu(TRichEdit& editor, const String& caption) {
  // The items come back after the choice has been made. The test below uses the same condition as
  // Act, so it fails exactly when no item was chosen.
  const std::vector<ShownItem> items = ContextMenu::Open(editor, caption);
  const bool offered = std::any_of(items.begin(), items.end(), [&](const ShownItem& shown) {
    return shown.item.caption == caption && shown.item.enabled;
  });
  if (!offered) ADD_FAILURE() << "the context menu offers no " << ToUtf8(caption);
}

namespace {

// The menu of the bar as it opens: the window is told, as the system tells it, and enables
// its items.
std::vector<std::pair<MenuItem, UINT>> MenuOfBar(TForm& form, const String& caption) {
  HWND window = HandleOf(form);
  HMENU bar = GetMenu(window);
  std::vector<std::pair<MenuItem, UINT>> items;
  for (int m = 0; bar != nullptr && m < GetMenuItemCount(bar); ++m) {
    wchar_t text[128] = {};
    GetMenuStringW(bar, static_cast<UINT>(m), text, 128, MF_BYPOSITION);
    // The caption is compared as stored, so an ampersand marking its access key is part of it.
    if (FromWide(text) != caption) continue;
    HMENU popup = GetSubMenu(bar, m);
    // Must come before the items are read, since the window sets their enabled state in answer to
    // it.
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), m);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      // Separators have no text and are skipped.
      if (GetMenuStringW(popup, static_cast<UINT>(i), text, 128, MF_BYPOSITION) == 0) continue;
      const String shown = FromWide(text);
      const std::size_t tab = std::min(shown.find(u'\t'), shown.size());
      const bool enabled = (GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) &
                            (MF_GRAYED | MF_DISABLED)) == 0;
      items.push_back(
          {{shown.substr(0, tab), shown.substr(std::min(tab + 1, shown.size())), enabled},
           GetMenuItemID(popup, i)});
    }
    // Tells the window that the menu has closed, to pair with the opening above.
    SendMessageW(window, WM_EXITMENULOOP, FALSE, 0);
    return items;
  }
  ADD_FAILURE() << "the menu bar has no menu " << ToUtf8(caption);
  return items;
}

}  // namespace

std::vector<MenuItem> MenuBarItems(TForm& form, const String& menu) {
  std::vector<MenuItem> items;
  for (const auto& [item, id] : MenuOfBar(form, menu)) items.push_back(item);
  return items;
}

void ChooseFromMenuBar(TForm& form, const String& menu, const String& item) {
  for (const auto& [shown, id] : MenuOfBar(form, menu)) {
    if (shown.caption != item || !shown.enabled) continue;
    // The command is sent directly with the item's identifier; a zero high word marks it as coming
    // from a menu.
    SendMessageW(HandleOf(form), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    ProcessMessages();
    return;
  }
  ADD_FAILURE() << "the menu " << ToUtf8(menu) << " offers no " << ToUtf8(item);
}

// The mouse rests on the character until the tooltip's delay has passed.
String CharacterHint(TRichEdit& editor, int textPosition) {
  HWND handle = HandleOf(editor);
  const String& text = editor.Text();
  auto position = static_cast<LPARAM>(textPosition);
  for (int i = 0; i + 1 < textPosition; ++i) {
    // The control holds CR LF as one character, so each earlier break moves the position back by
    // one: in "a", CR LF, "b", text position 3 becomes 2.
    if (text[static_cast<std::size_t>(i)] == u'\r') --position;
  }
  POINTL start{};
  SendMessageW(handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&start), position);
  // Moves a little off the character's corner so that the point lies inside it.
  POINT point{start.x + 2, start.y + 2};
  const LPARAM at = MAKELPARAM(point.x, point.y);
  HWND tips = win32::ToolTips();
  // Hides a tip left from an earlier call, so its text cannot be taken for this one.
  SendMessageW(tips, TTM_POP, 0, 0);
  SendMessageW(handle, WM_MOUSEMOVE, 0, at);
  // Changes point in place from client to screen coordinates; at keeps the client ones for the
  // relayed message.
  ClientToScreen(handle, &point);
  SetCursorPos(point.x, point.y);
  MSG move{handle, WM_MOUSEMOVE, 0, at, GetTickCount(), point};
  SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  // Waits up to 75 rounds of 20 ms, about 1.5 seconds. The loop has to run meanwhile, because the
  // tooltip's delay is a timer on this thread.
  for (int wait = 0; wait < 75 && !IsWindowVisible(tips); ++wait) {
    ProcessMessages();
    Sleep(20);
  }
  wchar_t shown[512] = {};
  if (IsWindowVisible(tips)) GetWindowTextW(tips, shown, 512);
  SendMessageW(tips, TTM_POP, 0, 0);
  return FromWide(shown);
}

int ScrollPosition(const TRichEdit& editor) {
  POINT scroll{};
  SendMessageW(HandleOf(editor), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  return scroll.y;
}

void FinishLayout(TRichEdit& editor) {
  HWND handle = HandleOf(editor);
  POINTL point{};
  // The answer is not used: asking where the end of the text lies makes the control lay out the
  // text up to it.
  SendMessageW(handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point),
               GetWindowTextLengthW(handle));
}

void ColourWholeText(TRichEdit& editor, TColor color) {
  HWND handle = HandleOf(editor);
  // The range 0 to -1 selects everything, and the selection stays that way afterwards.
  CHARRANGE all{0, -1};
  SendMessageW(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  // Only the colour is marked as valid, so fonts, sizes and styles stay as they are.
  format.dwMask = CFM_COLOR;
  format.crTextColor = win32::ToColorRef(color);
  SendMessageW(handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

namespace {

using Clock = std::chrono::steady_clock;

// The zero time point means that the click has not arrived yet.
Clock::time_point clickArrived;

LRESULT CALLBACK ClickTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (message == BM_CLICK) clickArrived = Clock::now();
  // Passes the click on, so the button still acts on it.
  return DefSubclassProc(window, message, wParam, lParam);
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Asks the thread's windows from another thread, as the system asks a window whether it hangs,
// until told to stop: the longest an answer took is the longest stall.
struct HangProbe {
  // The window belongs to the thread that creates the probe, so only that thread can answer, and
  // it does so only when it handles messages.
  HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> stop{false};
  // Written by the asking thread alone, and read once that thread has ended.
  double longestMs = 0;

  static DWORD WINAPI Ask(void* self) {
    auto& probe = *static_cast<HangProbe*>(self);
    while (!probe.stop) {
      const Clock::time_point sent = Clock::now();
      DWORD_PTR answer = 0;
      // Returns when the window's thread answers. If an action blocks for 300 ms without handling
      // messages, a question sent at its start takes about that long.
      SendMessageTimeoutW(probe.window, WM_NULL, 0, 0, SMTO_NORMAL, INFINITE, &answer);
      probe.longestMs = std::max(probe.longestMs, Milliseconds(Clock::now() - sent));
      Sleep(5);
    }
    SetEvent(probe.finished);
    return 0;
  }

  // Answers the last question while the asking thread ends.
  void Finish() {
    stop = true;
    // The asking thread may be stuck in a question to this very thread. A plain wait for the event
    // would then never end, so the wait also wakes for sent messages.
    while (MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_SENDMESSAGE) !=
           WAIT_OBJECT_0) {
      MSG message;
      // Looking at the queue delivers the waiting question. The flags limit this to sent messages,
      // so posted ones stay for the normal loop.
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(finished);
    DestroyWindow(window);
  }
};

}  // namespace

double MillisecondsUntilClicked(TButton& button) {
  HWND handle = HandleOf(button);
  SetWindowSubclass(handle, &ClickTimer, 1, 0);
  const Clock::time_point posted = Clock::now();
  // Cleared before posting, so the loop below cannot mistake an earlier click for this one.
  clickArrived = {};
  // Posted, so that it queues behind the messages already waiting; their handling is the delay
  // being measured. The time is taken on arrival and leaves out the button's own handler.
  PostMessageW(handle, BM_CLICK, 0, 0);
  while (clickArrived == Clock::time_point{}) {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
    Dispatch(message);
  }
  RemoveWindowSubclass(handle, &ClickTimer, 1);
  ProcessMessages();
  return Milliseconds(clickArrived - posted);
}

double LongestStallMs(const std::function<void()>& action) {
  HangProbe probe;
  HANDLE asker = CreateThread(nullptr, 0, &HangProbe::Ask, &probe, 0, nullptr);
  action();
  // Must come before the wait for the thread, because it answers the question that may be holding
  // the thread up.
  probe.Finish();
  // The probe lives on this stack, so the thread has to be gone before the function reads the
  // result and returns.
  WaitForSingleObject(asker, INFINITE);
  CloseHandle(asker);
  return probe.longestMs;
}

}  // namespace vcl::testing
