#pragma once

// Keys that choose commands.

#include <cstdint>

#include "vcl/String.h"

namespace vcl {

// Keys are numbered as Windows numbers its virtual keys: a letter key by its capital letter,
// F1 to F12 from kKeyF1 on.
constexpr std::uint16_t kKeyF1 = 0x70;

struct TShortCut {
  std::uint16_t key = 0;
  bool ctrl = false;
  bool shift = false;
  bool operator==(const TShortCut&) const = default;
};

// As menus show it: "Ctrl+Shift+H", "Shift+F3"; empty for no key.
String ShortCutToText(const TShortCut& shortcut);

}  // namespace vcl
