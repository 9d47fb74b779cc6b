#include "vcl/win32/EditorMarks.h"

#include <algorithm>

#include "vcl/win32/Conversions.h"

namespace vcl::win32 {
namespace {

// Destination AND brush: white takes the tint, the text's own colour stays nearly as it is, and
// tinting a tinted pixel again leaves it.
constexpr DWORD kTintOver = 0x00A000C9;

int CharacterFrom(HWND control, POINT point) {
  POINTL at{point.x, point.y};
  return static_cast<int>(SendMessageW(control, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
}

// From the line's top to the next line's, or to the text's bottom for the last one.
int LineHeight(HWND control, int position, int top) {
  const auto line = SendMessageW(control, EM_EXLINEFROMCHAR, 0, position);
  const auto next = SendMessageW(control, EM_LINEINDEX, static_cast<WPARAM>(line + 1), 0);
  if (next >= 0) {
    const int nextTop = PositionOf(control, static_cast<int>(next)).y;
    if (nextTop > top) return nextTop - top;
  }
  TEXTMETRICW metrics{};
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

void DrawMark(HDC dc, HWND control, const native::Range& mark, HBRUSH tint, HBRUSH line,
              int thickness) {
  const POINT from = PositionOf(control, mark.start);
  POINT to = PositionOf(control, mark.end);
  const int height = LineHeight(control, mark.start, from.y);
  if (to.y != from.y || to.x <= from.x) to.x = from.x + height / 2;  // the last of a wrapped line
  HGDIOBJ old = SelectObject(dc, tint);
  PatBlt(dc, from.x, from.y, to.x - from.x, height, kTintOver);
  SelectObject(dc, old);
  const RECT underline{from.x, from.y + height - thickness, to.x, from.y + height};
  FillRect(dc, &underline, line);
}

}  // namespace

void DrawMarks(HWND control, const std::vector<native::Range>& marks) {
  if (marks.empty()) return;
  RECT area;
  GetClientRect(control, &area);
  const int first = CharacterFrom(control, {area.left, area.top});
  const int last = CharacterFrom(control, {area.right, area.bottom});
  const auto shown = std::partition_point(marks.begin(), marks.end(),
                                          [&](const native::Range& m) { return m.end <= first; });
  HDC dc = GetDC(control);
  HBRUSH tint = CreateSolidBrush(ToColorRef(native::kMarkTint));
  HBRUSH line = CreateSolidBrush(ToColorRef(native::kMarkLine));
  const int thickness = std::max(1, DpiOf(control) / 96);
  HideCaret(control);
  for (auto mark = shown; mark != marks.end() && mark->start <= last; ++mark) {
    DrawMark(dc, control, *mark, tint, line, thickness);
  }
  ShowCaret(control);
  DeleteObject(line);
  DeleteObject(tint);
  ReleaseDC(control, dc);
}

}  // namespace vcl::win32
