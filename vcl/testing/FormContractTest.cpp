// Forms on a backend's real controls: every backend runs these.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"
#include "vcl/testing/TestForm.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

using testing::TfrmTest;

// Each test gets its own form, freshly loaded from the resource, so the counters in TfrmTest start
// at zero and whatever one test does to captions, parents or menus cannot reach the next.
class FormTest : public ::testing::Test {
 protected:
  std::unique_ptr<TfrmTest> form = LoadForm<TfrmTest>();
};

TEST_F(FormTest, ReadsTheDescriptionFromItsResource) {
  EXPECT_EQ(form->Caption(), u"Test \u0424orm");
  EXPECT_TRUE(form->ShowHint());
  EXPECT_EQ(form->editor->Text(), u"first\r\nsecond");
  EXPECT_EQ(form->first->Caption(), u"It's first");
  EXPECT_EQ(form->second->Caption(), u"Второй");
  EXPECT_EQ(form->first->Hint(), u"The first button");
  EXPECT_EQ(testing::ToolTip(*form->first), u"The first button");
  // A negative height is the height of the characters themselves, without the internal leading
  // that a positive one includes.
  EXPECT_EQ(form->label->Font().Height, -13);
  EXPECT_TRUE(form->label->Font().Style.Contains(fsBold));
  EXPECT_EQ(form->first->Font().Height, -12);  // the form's, through the panel
}

// The hint goes with its control to another parent, and a later hint replaces it there.
TEST_F(FormTest, AHintFollowsItsControlToAnotherParent) {
  form->first->SetParent(form.get());
  EXPECT_EQ(testing::ToolTip(*form->first), u"The first button");
  form->first->SetHint(u"Кнопка");
  EXPECT_EQ(testing::ToolTip(*form->first), u"Кнопка");
  form->first->SetParent(form->strip);
  EXPECT_EQ(testing::ToolTip(*form->first), u"Кнопка");
}

// The count covers loading as well as activation: an OnShow raised while the fixture loads the
// form would make it 2.
TEST_F(FormTest, ShowRaisesOnShowOnce) {
  testing::Activate(*form);
  EXPECT_EQ(form->shows, 1);
}

// The widgets stand where the layer lays the controls out, as the window is resized.
TEST_F(FormTest, WidgetsFollowTheLayoutAsTheWindowIsResized) {
  testing::Activate(*form);
  // For a window NativeGeometry gives the client size, while Width and Height include the frame:
  // 416 - 400 = 16 across and 338 - 300 = 38 down.
  EXPECT_EQ(testing::NativeGeometry(*form).Width, 400);
  EXPECT_EQ(testing::NativeGeometry(*form).Height, 300);
  EXPECT_EQ(form->Width(), 416);
  EXPECT_EQ(form->Height(), 338);
  // The sizes run from 400 to 600 and then to 350 wide, so anchored controls must move both ways:
  // the left edge of first goes from 300 to 500 and back to 250, 100 short of the client width
  // each time.
  for (const testing::Layout& layout : testing::kLayouts) {
    SCOPED_TRACE(layout.clientWidth);
    testing::ResizeWindow(*form, layout.clientWidth, layout.clientHeight);
    EXPECT_EQ(form->ClientWidth(), layout.clientWidth);
    for (const auto& [control, bounds] : layout.Of(*form)) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(testing::NativeGeometry(*control), bounds);
    }
  }
}

// The tab order puts second before first, the reverse of their declaration in TfrmTest, and from
// the last control in the strip Tab wraps round to the editor.
TEST_F(FormTest, TabVisitsControlsInTabOrderWithinEachParent) {
  testing::Activate(*form);
  ASSERT_TRUE(testing::HasFocus(*form->editor));
  testing::PressKeys(*form->editor, "Tab");
  EXPECT_TRUE(testing::HasFocus(*form->second));
  testing::PressKeys(*form->second, "Tab");
  EXPECT_TRUE(testing::HasFocus(*form->first));
  testing::PressKeys(*form->first, "Tab");
  EXPECT_TRUE(testing::HasFocus(*form->editor));
}

TEST_F(FormTest, LabelShowsItsCaptionAtOnceAndSizesItselfToIt) {
  form->label->SetCaption(u"a longer caption than before");
  EXPECT_EQ(testing::ShownCaption(*form->label), u"a longer caption than before");
  const int longWidth = form->label->Width();
  form->label->SetCaption(u"short");
  EXPECT_EQ(testing::ShownCaption(*form->label), u"short");
  // Only the change of width is checked, since the exact number depends on the font; the position
  // has to stay as it was while the label resizes.
  EXPECT_LT(form->label->Width(), longWidth);
  EXPECT_EQ(form->label->Left(), 8);
  EXPECT_EQ(form->label->Top(), 7);
  EXPECT_GE(form->label->Height(), 13);
}

TEST_F(FormTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  testing::Activate(*form);
  testing::ErrorBoxes boxes;
  // The handler of second throws, which must give exactly one box; the click on first that follows
  // proves that events are still delivered.
  testing::Click(*form->second);
  testing::Click(*form->first);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].first, Application->Title());
  EXPECT_EQ(boxes.Shown()[0].second, u"second failed");
  EXPECT_EQ(form->firstClicks, 1);
}

// A menu item may give the window another menu bar, as a list of recent files does; the new
// bar's items then answer.
TEST_F(FormTest, AMenuItemMayReplaceTheMenuBarThatHoldsIt) {
  int later = 0;
  const std::function<void(TObject*)> countLater = [&](TObject*) { ++later; };
  // SetMenu runs inside the handler of an item that belongs to the bar being replaced, so a
  // backend must not destroy that handler while it is still on the stack.
  form->SetMenu({{u"Файл", {{u"Заменить", {}, {}, [&](TObject*) {
                               form->SetMenu({{u"Файл", {{u"Потом", {}, {}, countLater}}}});
                             }}}}});
  testing::Activate(*form);
  testing::ChooseFromMenuBar(*form, u"Файл", u"Заменить");
  // Both bars call their menu by the same name, so the caption of the single item tells which bar
  // is in place.
  const std::vector<testing::MenuItem> items = testing::MenuBarItems(*form, u"Файл");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].caption, u"Потом");
  testing::ChooseFromMenuBar(*form, u"Файл", u"Потом");
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace vcl
