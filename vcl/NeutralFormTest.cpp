// Forms on the backend without a toolkit: what the neutral layer decides by itself.

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"
#include "vcl/fake/Fake.h"
#include "vcl/testing/ErrorBoxes.h"
#include "vcl/testing/TestForm.h"

namespace vcl {
namespace {

using testing::TfrmTest;

// Gives each test a newly loaded form on the toolkit-free backend. A test acts through the form or
// raises a native event, then compares the neutral control's state with what its fake counterpart
// received.
class NeutralForm : public ::testing::Test {
 protected:
  // The resource has to be registered before LoadForm, which looks it up by the class name in
  // capitals. Setting the work area here also undoes a change made by an earlier test.
  NeutralForm() {
    fake::AddResourceFile("TFRMTEST", TEST_FORM_PATH);
    fake::SetWorkArea({0, 0, 1024, 768});
    Application->Initialize();
    form = LoadForm<TfrmTest>();
  }

  // Declared before form, so it is destroyed after it.
  testing::ErrorBoxes boxes;
  std::unique_ptr<TfrmTest> form;
};

TEST_F(NeutralForm, ReadsTheDescriptionIntoTheControls) {
  EXPECT_EQ(form->Caption(), u"Test \u0424orm");
  EXPECT_EQ(fake::Of(*form).caption, u"Test \u0424orm");
  EXPECT_TRUE(fake::Of(*form).showHints);
  EXPECT_EQ(form->editor->Text(), u"first\r\nsecond");
  // The CR LF of the text is a single CR in the fake editor's content.
  EXPECT_EQ(fake::Of(*form->editor).content, u"first\rsecond");
  EXPECT_EQ(fake::Of(*form->first).caption, u"It's first");
  EXPECT_EQ(fake::Of(*form->first).hint, u"The first button");
  EXPECT_EQ(fake::Of(*form->label).font->Height, -13);
  EXPECT_FALSE(fake::Of(*form->first).font.has_value());  // the form's, through the panel
  // No font of its own was handed to the native button, yet Font() still answers with the
  // inherited height.
  EXPECT_EQ(form->first->Font().Height, -12);
  EXPECT_EQ(fake::Of(*form->first).parent, &fake::Of(*form->strip));
  EXPECT_EQ(form->changes, 0);  // the design-time text arrives before the handler is bound
}

// The outer size is the 400 by 300 client area plus the described frame of 16 by 38. From 100, 50
// it ends at 516, 388, inside 1024 by 768, so nothing moves.
TEST_F(NeutralForm, ShowingRaisesOnShowAndKeepsAPlaceThatFits) {
  form->Show();
  EXPECT_EQ(form->shows, 1);
  EXPECT_TRUE(fake::Of(*form).visible);
  EXPECT_EQ(form->BoundsRect(), (TBounds{100, 50, 416, 338}));
}

struct Placement {
  const char* what;
  TBounds workArea;
  int left, top;
};

// The window moves the least distance that puts it wholly on the work area, and to the work
// area's start where it is larger than the area.
TEST_F(NeutralForm, ShowingMovesTheWindowOntoTheWorkArea) {
  // First case: 450 - 416 = 34 and 350 - 338 = 12 are the furthest left and top that still fit.
  const Placement placements[] = {
      {"past the right and bottom", {0, 0, 450, 350}, 34, 12},
      {"before the left and top", {200, 100, 800, 600}, 200, 100},
      {"larger than the area", {10, 20, 300, 200}, 10, 20},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.what);
    // Show moves the form, so each case loads another that starts at the described 100, 50.
    form = LoadForm<TfrmTest>();
    fake::SetWorkArea(p.workArea);
    form->Show();
    EXPECT_EQ(form->Left(), p.left);
    EXPECT_EQ(form->Top(), p.top);
    EXPECT_EQ(fake::Of(*form).bounds, (TBounds{p.left, p.top, 416, 338}));
  }
}

TEST_F(NeutralForm, LaysOutAsDescribedAndFollowsTheWindowsSize) {
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 300);
  for (const testing::Layout& layout : testing::kLayouts) {
    SCOPED_TRACE(layout.clientWidth);
    // Stands in for the user resizing the window: the backend reports a client size, and the outer
    // size and the children's bounds must follow.
    fake::Of(*form).events.ClientResized(layout.clientWidth, layout.clientHeight);
    EXPECT_EQ(form->Width(), layout.clientWidth + 16);
    EXPECT_EQ(form->Height(), layout.clientHeight + 38);
    for (const auto& [control, bounds] : layout.Of(*form)) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(control->BoundsRect(), bounds);
      EXPECT_EQ(fake::Of(*control).bounds, bounds);
    }
  }
}

TEST_F(NeutralForm, TabChainFollowsTabOrderWithinEachParent) {
  // Compared by address, and without a Show: loading alone must have set the chain.
  const std::vector<fake::FakeControl*> expected = {
      &fake::Of(*form->editor), &fake::Of(*form->second), &fake::Of(*form->first)};
  EXPECT_EQ(fake::Of(*form).tabChain, expected);
}

TEST_F(NeutralForm, LabelSizesItselfToItsCaptionInItsFont) {
  form->label->SetCaption(u"a longer caption");
  // The expected width counts 8 pixels a character: 16 characters give 128. Left and top stay put
  // while the width follows the caption, down to 40 for "short".
  EXPECT_EQ(form->label->BoundsRect(), (TBounds{8, 7, 8 * 16, 13}));
  form->label->SetCaption(u"short");
  EXPECT_EQ(form->label->Width(), 8 * 5);
  EXPECT_EQ(fake::Of(*form->label).caption, u"short");
}

TEST_F(NeutralForm, AnExceptionInAHandlerGoesToAnErrorBoxAndTheNextEventIsHandled) {
  // The handler throws, but the exception must not leave Clicked, or the click on first would
  // never be reached.
  fake::Of(*form->second).events.Clicked();
  fake::Of(*form->first).events.Clicked();
  // An assertion that stops the test, because the next lines index the first box.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].first, Application->Title());
  EXPECT_EQ(boxes.Shown()[0].second, u"second failed");
  EXPECT_EQ(form->firstClicks, 1);
}

TEST(NeutralApplication, TitleIsTheProgramsNameUpToItsFirstDotInLowerCaseAfterTheFirst) {
  Application->Initialize();
  EXPECT_EQ(Application->Title(), u"Vcl");
}

}  // namespace
}  // namespace vcl
