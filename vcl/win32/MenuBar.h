#pragma once

// A window's menu bar on Win32: the native menu in the non-client area, and the keys of its
// items as an accelerator table that the message loop translates.

#include <vector>

#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

class MenuBar {
 public:
  MenuBar() = default;
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;
  ~MenuBar();

  // The bar's menu is the window's to destroy once set; the accelerators stay this object's.
  void Make(const std::vector<native::MenuBarMenu>& menus);
  HMENU Handle() const { return menu_; }
  HACCEL Accelerators() const { return accelerators_; }

  // Reports the item of a command id; false for an id that is none of the bar's.
  bool Choose(UINT id, native::Events& events) const;
  // As a popup of the bar opens, its items are enabled as the layer says; once the menus
  // close, all are enabled again, so that their keys reach the layer whatever the menus showed.
  void AskEnabled(HMENU popup, native::Events& events) const;
  void EnableAll() const;

 private:
  struct Item {
    HMENU popup;
    int menu;
    int item;
  };

  void ReleaseAccelerators();

  HMENU menu_ = nullptr;
  HACCEL accelerators_ = nullptr;
  std::vector<Item> items_;  // by command id less kFirstId
};

// The accelerators that the message loop translates for a window's messages; null for none.
void SetAccelerators(HWND window, HACCEL accelerators);
bool TranslateAccelerators(MSG& message);

}  // namespace vcl::win32
