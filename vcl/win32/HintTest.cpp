// The tooltip that shows a control's hint: whose tool it is, and that all of its text shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/testing/TestForm.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/Pixels.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

// The tooltip's tool for a control's hint, as the tooltip lists it: found by the control alone,
// since a lookup by control and parent would find only a tool that is right already.
TOOLINFOW HintTool(HWND control, wchar_t (&text)[256]) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  for (UINT i = 0;
       SendMessageW(win32::ToolTips(), TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)) != 0;
       ++i) {
    if (tool.uId == reinterpret_cast<UINT_PTR>(control)) return tool;
    tool.lpszText = text;
  }
  return {};
}

// The tool that shows a control's hint belongs to the parent the control has now, which gets
// the tooltip's notifications about it.
TEST(Hint, ItsToolMovesWithItsControlToAnotherParent) {
  const std::unique_ptr<testing::TfrmTest> form = LoadForm<testing::TfrmTest>();
  HWND button = testing::WindowOf(*form->first);
  wchar_t text[256] = {};
  ASSERT_EQ(HintTool(button, text).hwnd, testing::WindowOf(*form->strip));
  form->first->SetParent(form.get());
  EXPECT_EQ(HintTool(button, text).hwnd, testing::WindowOf(*form));
  EXPECT_EQ(win32::FromWide(text), u"The first button");
}

// The first and last columns of the pixels that are darker than mid-grey: where the ink of a
// black text on a light ground begins and ends.
std::pair<int, int> InkColumns(const std::vector<std::uint32_t>& pixels, int width) {
  std::pair<int, int> ink{width, -1};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t p = pixels[i];
    if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 3 * 128) continue;
    const int column = static_cast<int>(i % static_cast<std::size_t>(width));
    ink = {std::min(ink.first, column), std::max(ink.second, column)};
  }
  return ink;
}

// How wide the text's ink is, drawn unclipped in the font.
int InkWidth(const std::wstring& text, HFONT font) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1000, 60);
  const HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
  const HGDIOBJ previousFont = SelectObject(memory, font);
  RECT area{0, 0, 1000, 60};
  FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  RECT at{10, 10, 1000, 60};
  DrawTextW(memory, text.c_str(), -1, &at, DT_SINGLELINE | DT_NOCLIP);
  const std::pair<int, int> ink = InkColumns(win32::PixelsOf(memory, area), 1000);
  SelectObject(memory, previousFont);
  SelectObject(memory, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ink.second - ink.first + 1;
}

// The tooltip as the mouse resting on the control brings it up.
HWND ShowTooltipOf(HWND control) {
  POINT point{4, 4};
  ClientToScreen(control, &point);
  SetCursorPos(point.x, point.y);
  MSG move{control, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4), GetTickCount(), point};
  SendMessageW(win32::ToolTips(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  SendMessageW(win32::ToolTips(), TTM_POPUP, 0, 0);
  for (int wait = 0; wait < 100 && !IsWindowVisible(win32::ToolTips()); ++wait) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
  UpdateWindow(win32::ToolTips());
  return win32::ToolTips();
}

// The whole hint shows, its last letter too: as wide on screen as the same text drawn unclipped.
TEST(Hint, TheTooltipShowsTheWholeText) {
  const std::unique_ptr<testing::TfrmTest> form = LoadForm<testing::TfrmTest>();
  const std::wstring hint = L"Заменить кириллицу на похожую латиницу";
  form->first->SetHint(win32::FromWide(hint));
  testing::Activate(*form);
  HWND tips = ShowTooltipOf(testing::WindowOf(*form->first));
  ASSERT_TRUE(IsWindowVisible(tips));
  RECT shown;
  GetWindowRect(tips, &shown);
  HDC screen = GetDC(nullptr);
  const std::pair<int, int> ink =
      InkColumns(win32::PixelsOf(screen, shown), shown.right - shown.left);
  ReleaseDC(nullptr, screen);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(tips, WM_GETFONT, 0, 0));
  EXPECT_EQ(ink.second - ink.first + 1, InkWidth(hint, font));
}

}  // namespace
}  // namespace vcl
