#pragma once

// The tooltip that names the character under the mouse in the editor: one tool over that
// character's box, so that moving to another character leaves the tool and the tip shows again
// for the new one.

#include <optional>
#include <string>
#include <string_view>

#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

class CharacterHints {
 public:
  // The text for a character comes from the events' HintAt.
  explicit CharacterHints(native::Events& events) : events_(events) {}
  CharacterHints(const CharacterHints&) = delete;
  CharacterHints& operator=(const CharacterHints&) = delete;

  // The tool over the control that shows the editor's content from now on.
  void Show(HWND control);
  void Hide();
  // The mouse moved over the control, whose content this is, to the point of WM_MOUSEMOVE.
  void FollowMouse(LPARAM where, std::u16string_view content);
  // The tooltip asks for the text of the tool: answered, or false for another notification.
  bool Answer(LPARAM notification);

 private:
  TOOLINFOW Tool();
  std::optional<int> CharacterAt(POINT point, std::u16string_view content, RECT& box) const;
  POINTL PointOf(LRESULT position) const;

  native::Events& events_;
  HWND control_ = nullptr;
  // The character under the mouse, its box, and the tip for it while it shows.
  std::optional<int> position_;
  RECT box_{};
  std::wstring text_;
};

}  // namespace vcl::win32
