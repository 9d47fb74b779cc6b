// The form's window on Win32.

#include <set>
#include <unordered_map>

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

}  // namespace

std::unique_ptr<Window> CreateWindow(Events& events) {
  return std::make_unique<Win32Window>(events);
}

}  // namespace vcl::native
