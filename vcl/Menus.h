#pragma once

// Keys that choose commands, and the menus of a window's menu bar.

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/Object.h"
#include "vcl/String.h"

namespace vcl {

// Keys are numbered as Windows numbers its virtual keys: a letter key by its capital letter,
// F1 to F12 from kKeyF1 on.
constexpr std::uint16_t kKeyF1 = 0x70;
constexpr std::uint16_t kKeyDelete = 0x2E;

struct TShortCut {
  std::uint16_t key = 0;
  bool ctrl = false;
  bool shift = false;
  bool operator==(const TShortCut&) const = default;
};

// As menus show it: "Ctrl+Shift+H", "Shift+F3"; empty for no key.
String ShortCutToText(const TShortCut& shortcut);

// A caption that shows text as it stands: in a caption, & marks the item's key letter and &&
// is an &.
String CaptionShowing(const String& text);

// An item of a menu; one with an empty caption is a separator.
struct TMenuItem {
  String Caption;
  TShortCut ShortCut;
  // Asked as the menu opens; none is always enabled.
  std::function<bool()> Enabled;
  TNotifyEvent OnClick;
  // The editor answers these keys itself, wherever the window is: the item only shows them.
  bool KeysAnsweredByEditor = false;
};

struct TMenu {
  String Caption;
  std::vector<TMenuItem> Items;
};

}  // namespace vcl
