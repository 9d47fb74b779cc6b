/*
 * Turns shortcuts and plain text into what menus display.
 */
#include "vcl/Menus.h"

#include <string>

namespace vcl {

String ShortCutToText(const TShortCut& shortcut) {
  if (shortcut.key == 0) return {};
  String text;
  if (shortcut.ctrl) text += u"Ctrl+";
  if (shortcut.shift) text += u"Shift+";
  if (shortcut.key == kKeyDelete) {
    text += u"Del";
  } else if (shortcut.key >= kKeyF1 && shortcut.key < kKeyF1 + 24) {
    // Key 0x72 gives 0x72 - 0x70 + 1 = 3, so "F3"; the range runs to F24.
    const std::string number = std::to_string(shortcut.key - kKeyF1 + 1);
    text += u'F';
    text.append(number.begin(), number.end());
  } else {
    // A letter key's number is its capital's character code.
    text += static_cast<char16_t>(shortcut.key);
  }
  return text;
}

String CaptionShowing(const String& text) {
  String caption;
  for (const char16_t c : text) {
    // "R&D" becomes "R&&D".
    if (c == u'&') caption += u'&';
    caption += c;
  }
  return caption;
}

}  // namespace vcl
