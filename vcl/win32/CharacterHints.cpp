/*
 * Shows a hint for the single character under the mouse in a rich edit control. One tooltip tool
 * is registered for the control, and FollowMouse moves its rectangle to the box of the character
 * the mouse is on. When the tooltip is about to appear it asks for its text, and Answer fetches
 * that for the position FollowMouse stored last. Show must come first, and a null control_ means
 * that no tool is registered.
 */
#include "vcl/win32/CharacterHints.h"

namespace vcl::win32 {
namespace {

constexpr UINT_PTR kToolId = 1;

POINT PointIn(LPARAM where) {
  // The coordinates are signed: 0xFFFF means -1, just outside the left or top edge, not 65535.
  return {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
}

}  // namespace

void CharacterHints::Show(HWND control) {
  control_ = control;
  position_.reset();
  // An empty rectangle keeps the tool silent until the mouse reaches a character.
  box_ = {};
  TOOLINFOW tool = Tool();
  SendMessageW(ToolTips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CharacterHints::Hide() {
  if (control_ == nullptr) return;
  // The tool is identified by its window and id, so it is built before control_ is cleared.
  TOOLINFOW tool = Tool();
  SendMessageW(ToolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  control_ = nullptr;
}

void CharacterHints::FollowMouse(LPARAM where, std::u16string_view content) {
  RECT box{};
  const std::optional<int> position = CharacterAt(PointIn(where), content, box);
  // Movement within one character sends nothing, so a tooltip already showing is left alone.
  if (position == position_) return;
  position_ = position;
  box_ = position ? box : RECT{};
  TOOLINFOW tool = Tool();
  SendMessageW(ToolTips(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool CharacterHints::Answer(LPARAM notification) {
  auto* request = reinterpret_cast<NMTTDISPINFOW*>(notification);
  if (request->hdr.code != TTN_GETDISPINFOW || request->hdr.idFrom != kToolId) return false;
  // The text is kept in a member because the tooltip reads it through the pointer after this
  // returns; an empty text shows no tooltip.
  text_ = position_ ? ToWide(events_.HintAt(*position_)) : std::wstring();
  request->lpszText = text_.data();
  return true;
}

TOOLINFOW CharacterHints::Tool() {
  // TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself, and the callback text
  // makes it send the request that Answer handles.
  return {.cbSize = sizeof(TOOLINFOW),
          .uFlags = TTF_SUBCLASS,
          .hwnd = control_,
          .uId = kToolId,
          .rect = box_,
          .hinst = nullptr,
          .lpszText = LPSTR_TEXTCALLBACKW,
          .lParam = 0,
          .lpReserved = nullptr};
}

POINTL CharacterHints::PointOf(LRESULT position) const {
  POINTL point{};
  SendMessageW(control_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), position);
  return point;
}

// The character whose box holds the point; none past the end of a line. A box reaches down to
// the next line, and across to the next character or, last on its line, half a line.
std::optional<int> CharacterHints::CharacterAt(POINT point, std::u16string_view content,
                                               RECT& box) const {
  POINTL at{point.x, point.y};
  // The control gives the nearest character even for a point beside the text, so the box has to be
  // checked below.
  const LRESULT position = SendMessageW(control_, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at));
  const POINTL start = PointOf(position);
  const POINTL next = PointOf(position + 1);
  RECT client{};
  GetClientRect(control_, &client);
  const LRESULT line = SendMessageW(control_, EM_EXLINEFROMCHAR, 0, position);
  const LRESULT nextLine = SendMessageW(control_, EM_LINEINDEX, static_cast<WPARAM>(line + 1), 0);
  // On the last line there is no next one and the index is -1, so the box reaches to the bottom of
  // the client area.
  const LONG bottom = nextLine >= 0 ? PointOf(nextLine).y : client.bottom;
  // For the last character on a line that starts at x = 40 and runs from y = 10 to 26, the right
  // edge is 40 + 16 / 2 = 48.
  const LONG right = next.y == start.y ? next.x : start.x + (bottom - start.y) / 2;
  box = {start.x, start.y, right, bottom};
  // The position may also be the end of the text or a line break, neither of which has a hint.
  if (!PtInRect(&box, point) || position >= static_cast<LRESULT>(content.size()) ||
      content[static_cast<std::size_t>(position)] == u'\r')
    return std::nullopt;
  return static_cast<int>(position);
}

}  // namespace vcl::win32
