// A change of scale while the window runs: controls, fonts and the editor's lines follow it.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/testing/TestForm.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

using testing::ColourMap;

// The window as the system moves it to a monitor of another scale: WM_DPICHANGED with the new DPI
// and the rectangle it suggests, here the window's frame around a client area of one of the
// test form's layouts at that scale.
class DpiChange : public ::testing::Test {
 protected:
  DpiChange() { testing::Activate(*form); }

  RECT Suggested(int dpi, int clientWidth, int clientHeight) const {
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int left = outer.left + 10;
    const int top = outer.top + 5;
    return {left, top, left + (outer.right - outer.left) - client.right + Scale(clientWidth, dpi),
            top + (outer.bottom - outer.top) - client.bottom + Scale(clientHeight, dpi)};
  }

  void Change(int dpi, const RECT& suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  static int Scale(int pixels, int dpi) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

  static TBounds Scale(const TBounds& b, int dpi) {
    return {Scale(b.Left, dpi), Scale(b.Top, dpi), Scale(b.Width, dpi), Scale(b.Height, dpi)};
  }

  // Where the control's window lies in its parent, in the parent's pixels.
  static TBounds PixelBounds(const TControl& control) {
    HWND handle = testing::WindowOf(control);
    RECT rect;
    GetWindowRect(handle, &rect);
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  }

  // Where the editor's second line begins below its first: the height of a line as shown.
  int LineHeight() const {
    HWND editor = testing::WindowOf(*form->editor);
    POINTL first{};
    POINTL second{};
    SendMessageW(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    SendMessageW(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&second),
                 SendMessageW(editor, EM_LINEINDEX, 1, 0));
    return second.y - first.y;
  }

  static int FontHeightShown(const TControl& control) {
    LOGFONTW font{};
    GetObjectW(win32::FontShown(testing::WindowOf(control)), sizeof font, &font);
    return font.lfHeight;
  }

  std::unique_ptr<testing::TfrmTest> form = LoadForm<testing::TfrmTest>();
  HWND window = testing::WindowOf(*form);
};

// Each control's pixels are its place in the layout at the window's new size, at the new scale;
// so are the heights of the fonts, and of the editor's lines (to a pixel: a zoom of its text).
// Back at 96 everything is as it was.
TEST_F(DpiChange, ControlsAndFontsFollowTheNewScaleAndTheLayoutHolds) {
  const int lineHeight = LineHeight();
  // The first keeps the layer's client size: only the new scale moves the controls.
  const std::pair<int, testing::Layout> cases[] = {{144, testing::kLayouts[0]},
                                                   {120, testing::kLayouts[2]},
                                                   {144, testing::kLayouts[1]},
                                                   {96, testing::kLayouts[0]}};
  for (const auto& [dpi, layout] : cases) {
    SCOPED_TRACE(dpi);
    const RECT suggested = Suggested(dpi, layout.clientWidth, layout.clientHeight);
    Change(dpi, suggested);
    RECT placed;
    GetWindowRect(window, &placed);
    EXPECT_TRUE(EqualRect(&placed, &suggested));
    EXPECT_EQ(form->ClientWidth(), layout.clientWidth);
    EXPECT_EQ(form->ClientHeight(), layout.clientHeight);
    for (const auto& [control, bounds] : layout.Of(*form)) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(control->BoundsRect(), bounds);
      EXPECT_EQ(PixelBounds(*control), Scale(bounds, dpi));
    }
    EXPECT_EQ(PixelBounds(*form->label), Scale(form->label->BoundsRect(), dpi));
    for (const TControl* control :
         {static_cast<TControl*>(form->editor), static_cast<TControl*>(form->label),
          static_cast<TControl*>(form->first)}) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(FontHeightShown(*control), Scale(control->Font().Height, dpi));
    }
    EXPECT_NEAR(LineHeight(), Scale(lineHeight, dpi), 1);
  }
}

// Only the way the text is shown changes: its formats, its colours and the undo history stay.
TEST_F(DpiChange, TheEditorKeepsItsFormatsAndUndoHistory) {
  form->editor->SetText(u"after");
  form->editor->SetSelStart(0);
  form->editor->SetSelLength(3);
  form->editor->SelAttributes().SetColor(clRed);
  const testing::CharFormat format = testing::FormatAt(*form->editor, 0);
  Change(144, Suggested(144, 400, 300));
  EXPECT_EQ(testing::FormatAt(*form->editor, 0), format);
  EXPECT_EQ(ColourMap(*form->editor), "rrr..");
  testing::PressKeys(*form->editor, "Ctrl+Z");  // the colour
  testing::PressKeys(*form->editor, "Ctrl+Z");  // the write
  EXPECT_EQ(form->editor->Text(), u"first\r\nsecond");
}

}  // namespace
}  // namespace vcl
