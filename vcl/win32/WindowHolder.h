#pragma once

// What every control's window keeps about itself, and the walks over a window's controls.

#include <string>

#include "vcl/win32/Conversions.h"

namespace vcl::win32 {

// Every control's window holds the component's name in this property, as a Qt widget holds it
// as its object name: where whatever walks the windows (EnumChildWindows) finds the control.
constexpr const wchar_t* kNameProperty = L"vcl.name";

// What every control's window keeps about itself, so that messages sent to its parent reach it.
class WindowHolder {
 public:
  virtual ~WindowHolder() = default;
  HWND Handle() const { return handle_; }
  // A notification (WM_COMMAND) that the parent received from this control.
  virtual void Notified(WORD /*code*/) {}
  // A message to a container of ours; false leaves it to the default handling.
  virtual bool Received(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                        LRESULT& /*result*/) {
    return false;
  }
  // The window is gone, destroyed with its parent or closed by the user: told by every
  // control's window as it goes.
  void Forget() { handle_ = nullptr; }
  // Places the control and makes its font again when its window's DPI is not the one they were
  // made at.
  virtual void Rescale() {}
  // The name in kNameProperty of the window, and of each that takes its place.
  void SetWindowName(const std::string& name);
  // The control's own font; without one it shows its parent's.
  HFONT ownFont = nullptr;
  COLORREF textColour = CLR_INVALID;
  // A container's background; null for the dialog colour.
  HBRUSH background = nullptr;

 protected:
  // The window names this holder from now on and tells it when it is gone; the one before
  // tells it nothing more (but still names it: see CurrentWindow).
  void Attach(HWND handle);
  // The window no longer names this holder, which holds no window; handed back.
  HWND Detach();

 private:
  static LRESULT CALLBACK ForgetWhenDestroyed(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR, DWORD_PTR data);

  HWND handle_ = nullptr;
  std::wstring name_;
};

WindowHolder* HolderOf(HWND handle);
// A window that handed its control's role on to another (an editor's page set aside) still
// names the control, whose window now is this one; any other window is itself.
HWND CurrentWindow(HWND window);
// The window no longer names a control.
void ForgetHolder(HWND handle);
// The font that the control shows: its own, or its nearest ancestor's.
HFONT FontShown(HWND control);
// Gives the control, and every control inside it without a font of its own, its font.
void ApplyFonts(HWND control);
// Rescales the control and every control inside it.
void RescaleAll(HWND control);

}  // namespace vcl::win32
