#pragma once

// The Win32 side of every control, and the conversions between the layer's types and Win32's.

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

#include <optional>
#include <string>

#include "vcl/Native.h"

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
};

WindowHolder* HolderOf(HWND handle);
// A window that handed its control's role on to another (an editor's page set aside) still
// names the control, whose window now is this one; any other window is itself.
HWND CurrentWindow(HWND window);
// The window no longer names a control.
void ForgetHolder(HWND handle);

// One window, and the neutral control its events go to; Interface is the kind of native
// control it is.
template <class Interface>
class Win32Control : public Interface, public WindowHolder {
 public:
  Win32Control(HWND handle, native::Events& events);
  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;
  ~Win32Control() override;

  void SetParent(native::Control* parent) override;
  void SetBounds(const TBounds& bounds) override;
  void SetVisible(bool visible) override;
  void SetCaption(const String& caption) override;
  void SetFont(const TFont* font) override;
  void SetColor(TColor color) override;
  void SetHint(const String& hint) override;
  TSize TextExtent(const String& text) const override;
  void Rescale() override;

 protected:
  // Another window takes over the control's role: its events, hint and handle. The window
  // before keeps naming the control (see CurrentWindow).
  void Reattach(HWND handle);

  native::Events& events_;

 private:
  void MakeOwnFont();
  bool IsChildWindow() const;
  // The hint's tool in the tooltip window, known by the control and the parent it has now.
  TOOLINFOW HintTool();
  void AddHintTool();
  void RemoveHintTool();

  // What the layer asked for, at 96 dots per inch, and the DPI it is shown at.
  TBounds bounds_{};
  std::optional<TFont> font_;
  int dpi_;
  std::wstring hint_;
};

// The parking place of controls that have no parent yet: child windows need one.
HWND ParkingWindow();
// Destroys a control that is no longer shown once the loop runs again, not in the middle of a
// command: under Wine, a control with a long text of many colours takes long to go.
void DestroyLater(HWND control);
// The class of the form's window and of panels: it hands its children's notifications on.
const wchar_t* ContainerClass();
// Answers the messages that a container receives for its children; false when it is not one.
// Sent to the form with the HDROP of files dropped on an editor, which frees it itself.
constexpr UINT kFilesDroppedOnEditor = WM_APP + 5;
// The paths that a drop of files carries, in its order.
std::vector<std::filesystem::path> DroppedFiles(HDROP drop);

bool HandleChildMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result);
// The one tooltip window, which shows the hints of every control.
HWND ToolTips();
// The font that the control shows: its own, or its nearest ancestor's.
HFONT FontShown(HWND control);
// Gives the control, and every control inside it without a font of its own, its font.
void ApplyFonts(HWND control);
// Rescales the control and every control inside it.
void RescaleAll(HWND control);

// The native control of the neutral control that receives these events; tests use it to act
// on the control as a user would.
HWND HandleOf(const native::Events& control);

}  // namespace vcl::win32
