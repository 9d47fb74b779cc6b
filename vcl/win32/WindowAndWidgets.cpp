// The form's window and the simple controls on Win32.

#include <set>
#include <unordered_map>
#include <utility>

#include "vcl/ScopedValue.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/MenuBar.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::native {
namespace {

using win32::Scaled;
using win32::Unscaled;
using win32::Win32Control;

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

HWND MakeChild(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0) {
  return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         win32::ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
}

int& OpenForms() {
  static int count = 0;
  return count;
}

class Win32Window : public Win32Control<Window> {
 public:
  explicit Win32Window(Events& events)
      : Win32Control(CreateWindowExW(kFormExStyle, win32::ContainerClass(), L"", kFormStyle,
                                     CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr),
                     events) {
    win32::SetDpi(Handle(), static_cast<int>(GetDpiForWindow(Handle())));
    DragAcceptFiles(Handle(), TRUE);
    ++OpenForms();
  }
  ~Win32Window() override {
    if (Handle() != nullptr) --OpenForms();
  }

  void SetParent(Control*) override {}
  // The layer's answer to a size that the window already has changes nothing: the window may
  // have been moved since the layer last placed it. The system's own frame varies with the
  // version, the theme and the window manager, so the window is sized by its client area.
  void SetBounds(const TBounds& bounds) override {
    if (resizing_) return;
    RECT outer;
    RECT client;
    GetWindowRect(Handle(), &outer);
    GetClientRect(Handle(), &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    HWND window = Handle();
    SetWindowPos(window, nullptr, Scaled(window, bounds.Left), Scaled(window, bounds.Top),
                 Scaled(window, bounds.Width - kDescribedFrame.Width) + frameWidth,
                 Scaled(window, bounds.Height - kDescribedFrame.Height) + frameHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  TBounds WorkArea() const override {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    HWND window = Handle();
    return {Unscaled(window, area.left), Unscaled(window, area.top),
            Unscaled(window, area.right - area.left), Unscaled(window, area.bottom - area.top)};
  }
  void SetShowHints(bool show) override {
    SendMessageW(win32::ToolTips(), TTM_ACTIVATE, show ? TRUE : FALSE, 0);
  }
  // Tab follows the order of siblings, and goes into a child that holds others; so each control
  // of the chain, and each container on its way up, goes after the one placed before it.
  void SetTabChain(const std::vector<Control*>& chain) override {
    std::unordered_map<HWND, HWND> lastPlaced;
    std::set<HWND> placed;
    for (Control* control : chain) {
      for (HWND window = HandleOfControl(control); window != nullptr && window != Handle();
           window = GetParent(window)) {
        if (!placed.insert(window).second) break;
        HWND& last = lastPlaced[GetParent(window)];
        SetWindowPos(window, last != nullptr ? last : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        last = window;
      }
    }
  }

  void SetMinClientSize(const TSize& size) override { minClient_ = size; }

  // The client area keeps its size: the window grows by the bar.
  void SetMenuBar(const std::vector<MenuBarMenu>& menus) override {
    RECT client;
    GetClientRect(Handle(), &client);
    HMENU old = GetMenu(Handle());
    menuBar_.Make(menus);
    SetMenu(Handle(), menuBar_.Handle());
    if (old != nullptr) DestroyMenu(old);
    win32::SetAccelerators(Handle(), menuBar_.Accelerators());
    ResizeClient(client.right, client.bottom);
  }
  void Close() override { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

  bool Received(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) override {
    switch (message) {
      case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = MinTrackSize();
        return true;
      case WM_SIZE: {
        const ScopedValue resizing(resizing_, true);
        events_.ClientResized(Unscaled(Handle(), LOWORD(lParam)),
                              Unscaled(Handle(), HIWORD(lParam)));
        return false;
      }
      case WM_CLOSE:
        return win32::LongCommand::HoldsClose(Handle()) || !events_.CloseQuery();
      case WM_COMMAND:
        return lParam == 0 && menuBar_.Choose(LOWORD(wParam), events_);
      case WM_INITMENUPOPUP:
        menuBar_.AskEnabled(reinterpret_cast<HMENU>(wParam), events_);
        return false;
      case WM_EXITMENULOOP:
        menuBar_.EnableAll();
        return false;
      case WM_DROPFILES:
        events_.FilesDropped(win32::DroppedFiles(reinterpret_cast<HDROP>(wParam)));
        DragFinish(reinterpret_cast<HDROP>(wParam));
        return true;
      case win32::kFilesDroppedOnEditor:
        events_.FilesDropped(win32::DroppedFiles(reinterpret_cast<HDROP>(wParam)));
        return true;
      case WM_DPICHANGED:
        FollowDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return true;
      case WM_SHOWWINDOW:
        if (wParam != FALSE && lParam == 0) events_.Shown();
        return false;
      case WM_DESTROY:
        if (--OpenForms() == 0) PostQuitMessage(0);
        return false;
      case WM_ACTIVATE:
        return Activated(LOWORD(wParam) != WA_INACTIVE);
      default:
        return false;
    }
  }

 private:
  // The keyboard comes back to the control that had it, or goes to the first in the tab order,
  // as in a dialog.
  bool Activated(bool active) {
    HWND focus = GetFocus();
    if (!active) {
      if (focus != nullptr && IsChild(Handle(), focus)) focusBeforeDeactivation_ = focus;
      return false;
    }
    HWND next = focusBeforeDeactivation_ != nullptr && IsWindow(focusBeforeDeactivation_)
                    ? win32::CurrentWindow(focusBeforeDeactivation_)
                    : GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (next == nullptr) return false;
    SetFocus(next);
    return true;
  }

  void ResizeClient(int width, int height) {
    RECT outer;
    RECT client;
    GetWindowRect(Handle(), &outer);
    GetClientRect(Handle(), &client);
    SetWindowPos(Handle(), nullptr, 0, 0, width + (outer.right - outer.left) - client.right,
                 height + (outer.bottom - outer.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The least client size, with the frame that the window has now.
  POINT MinTrackSize() const {
    HWND window = Handle();
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    return {Scaled(window, minClient_.Width) + (outer.right - outer.left) - client.right,
            Scaled(window, minClient_.Height) + (outer.bottom - outer.top) - client.bottom};
  }

  static HWND HandleOfControl(Control* control) {
    return dynamic_cast<win32::WindowHolder&>(*control).Handle();
  }

  // The window's monitor has another scale: fonts and children at the new DPI, and the window
  // where the system suggests, which lays the children out for its new size.
  void FollowDpi(int dpi, const RECT& suggested) {
    win32::SetDpi(Handle(), dpi);
    win32::RescaleAll(Handle());
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND focusBeforeDeactivation_ = nullptr;
  bool resizing_ = false;
  TSize minClient_;
  win32::MenuBar menuBar_;
};

// The room a button's frame leaves for its caption.
int CaptionRoom(HWND button) {
  RECT margins{};
  SendMessageW(button, BCM_GETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  RECT area;
  GetClientRect(button, &area);
  const int edge = GetSystemMetricsForDpi(SM_CXEDGE, static_cast<UINT>(win32::DpiOf(button)));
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

std::wstring FaceOf(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  const HGDIOBJ previous = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return face;
}

// A caption that does not fit its button in the form's face is shown in a narrow face that is
// installed, or else a pixel or two smaller: never cut off.
class CaptionFit {
 public:
  CaptionFit() = default;
  CaptionFit(const CaptionFit&) = delete;
  CaptionFit& operator=(const CaptionFit&) = delete;
  ~CaptionFit() { Release(); }

  HFONT For(HWND button, HFONT font) {
    Release();
    const std::wstring caption = WindowText(button);
    const int room = CaptionRoom(button);
    if (font == nullptr || TextWidth(button, font, caption) <= room) return font;
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    for (const LOGFONTW& candidate : Candidates(button, description)) {
      fitted_ = CreateFontIndirectW(&candidate);
      if (FaceOf(button, fitted_) == candidate.lfFaceName &&
          TextWidth(button, fitted_, caption) <= room)
        return fitted_;
      Release();
    }
    return font;
  }

 private:
  static constexpr const wchar_t* kNarrowFaces[] = {L"Arial Narrow", L"Liberation Sans Narrow"};
  static constexpr int kLargestShrink = 2;

  static std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  static std::vector<LOGFONTW> Candidates(HWND button, const LOGFONTW& font) {
    std::vector<LOGFONTW> candidates;
    for (const wchar_t* face : kNarrowFaces) {
      LOGFONTW narrow = font;
      std::wstring(face).copy(narrow.lfFaceName, LF_FACESIZE - 1);
      narrow.lfFaceName[std::wstring(face).size()] = L'\0';
      candidates.push_back(narrow);
    }
    for (int shrink = 1; shrink <= kLargestShrink; ++shrink) {
      LOGFONTW smaller = font;
      smaller.lfHeight += font.lfHeight < 0 ? Scaled(button, shrink) : -Scaled(button, shrink);
      candidates.push_back(smaller);
    }
    return candidates;
  }

  void Release() {
    if (fitted_ != nullptr) DeleteObject(fitted_);
    fitted_ = nullptr;
  }

  HFONT fitted_ = nullptr;
};

// A click with the mouse runs the command and leaves the keyboard where it was, as the form's
// buttons should not take the focus from the editor; Space and Enter still press a focused one.
class Win32Button : public Win32Control<Control> {
 public:
  explicit Win32Button(Events& events)
      : Win32Control(MakeChild(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP), events) {
    SetWindowSubclass(Handle(), &ButtonProc, 0, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(win32::FontShown(Handle())), TRUE);
  }
  ~Win32Button() override {
    if (Handle() != nullptr) RemoveWindowSubclass(Handle(), &ButtonProc, 0);
  }

  void Notified(WORD code) override {
    if (code != BN_CLICKED) return;
    HWND focusBefore = std::exchange(focusBeforeClick_, nullptr);
    {
      const win32::LongCommand command;
      events_.Clicked();
    }
    if (focusBefore != nullptr && IsWindow(focusBefore))
      SetFocus(win32::CurrentWindow(focusBefore));
  }

 private:
  static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto& self = *reinterpret_cast<Win32Button*>(data);
    switch (message) {
      case WM_LBUTTONDOWN: {
        HWND focus = GetFocus();
        self.focusBeforeClick_ = focus != window ? focus : nullptr;
        break;
      }
      case WM_SETFONT:
        self.font_ = reinterpret_cast<HFONT>(wParam);
        return DefSubclassProc(window, message,
                               reinterpret_cast<WPARAM>(self.fit_.For(window, self.font_)), lParam);
      case WM_SETTEXT:
      case WM_SIZE: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(self.font_), TRUE);
        return result;
      }
      default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  HWND focusBeforeClick_ = nullptr;
  HFONT font_ = nullptr;
  CaptionFit fit_;
};

class Win32Panel : public Win32Control<Control> {
 public:
  explicit Win32Panel(Events& events)
      : Win32Control(MakeChild(win32::ContainerClass(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT),
                     events) {}
};

// A sunken line along the top edge, on the dialog colour.
class Win32Bevel : public Win32Control<Control> {
 public:
  explicit Win32Bevel(Events& events)
      : Win32Control(MakeChild(win32::ContainerClass(), 0), events) {}

  bool Received(UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    RECT area;
    GetClientRect(Handle(), &area);
    DrawEdge(dc, &area, EDGE_ETCHED, BF_TOP);
    EndPaint(Handle(), &paint);
    return true;
  }
};

}  // namespace

std::unique_ptr<Control> CreateControl(Kind kind, Events& events) {
  switch (kind) {
    case Kind::Panel:
      return std::make_unique<Win32Panel>(events);
    case Kind::Button:
      return std::make_unique<Win32Button>(events);
    case Kind::Bevel:
      return std::make_unique<Win32Bevel>(events);
    case Kind::Label:
      break;
  }
  // A label is one line, as wide as its caption: it never wraps.
  return std::make_unique<Win32Control<Control>>(
      MakeChild(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX), events);
}

std::unique_ptr<Window> CreateWindow(Events& events) {
  return std::make_unique<Win32Window>(events);
}

}  // namespace vcl::native
