#pragma once

// The Win32 side of every control.

#include <optional>
#include <string>

#include "vcl/Native.h"
#include "vcl/win32/Containers.h"
#include "vcl/win32/Conversions.h"
#include "vcl/win32/WindowHolder.h"

namespace vcl::win32 {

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
  void SetName(const std::string& name) override { SetWindowName(name); }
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

}  // namespace vcl::win32
