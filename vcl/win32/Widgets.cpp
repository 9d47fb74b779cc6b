// The simple controls on Win32: buttons, panels, bevels and labels.

#include <utility>

#include "vcl/win32/CaptionFit.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::native {
namespace {

using win32::Win32Control;

HWND MakeChild(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0) {
  return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         win32::ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
}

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
  win32::CaptionFit fit_;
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

}  // namespace vcl::native
