/*
 * Checks a loaded form as its window shows it: layout, focus, captions, fonts and handlers,
 * together with how the application deals with errors. The fixture loads a TfrmTest from its
 * resource, and the tests drive it through the testing helpers, often comparing what a control
 * reports with what the native side shows. Tests of layout, focus and clicks activate the form
 * first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

class TfrmTest : public TForm {
 public:
  using TForm::TForm;

  TRichEdit* editor = nullptr;
  TPanel* strip = nullptr;
  TLabel* label = nullptr;
  TBevel* line = nullptr;
  TButton* first = nullptr;
  TButton* second = nullptr;
  int shows = 0;
  int changes = 0;
  std::function<void()> onFirst;

  void FormShow(TObject*) { ++shows; }
  void editorChange(TObject*) { ++changes; }
  void firstClick(TObject*) {
    // Calling an empty std::function throws, so a click does nothing until a test sets one.
    if (onFirst) onFirst();
  }
  // Thrown from inside an event, to see what the application does with it.
  void secondClick(TObject*) { throw std::runtime_error("second failed"); }

  static const TPublished& Published() {
    static const TPublished published = TPublished("TfrmTest")
                                            .Field("editor", &TfrmTest::editor)
                                            .Field("strip", &TfrmTest::strip)
                                            .Field("label", &TfrmTest::label)
                                            .Field("line", &TfrmTest::line)
                                            .Field("first", &TfrmTest::first)
                                            .Field("second", &TfrmTest::second)
                                            .Handler("FormShow", &TfrmTest::FormShow)
                                            .Handler("editorChange", &TfrmTest::editorChange)
                                            .Handler("firstClick", &TfrmTest::firstClick)
                                            .Handler("secondClick", &TfrmTest::secondClick);
    return published;
  }
};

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
  EXPECT_EQ(form->label->Font().Height, -13);
  EXPECT_TRUE(form->label->Font().Style.Contains(fsBold));
  EXPECT_EQ(form->first->Font().Height, -12);  // the form's, through the panel
}

TEST_F(FormTest, ShowRaisesOnShowOnce) {
  testing::Activate(*form);
  EXPECT_EQ(form->shows, 1);
}

// One window size and the bounds expected for it, each relative to the control's parent.
struct Layout {
  int clientWidth;
  int clientHeight;
  TBounds editor, strip, line, first, second;
};

// The strip and the line span the width, the buttons keep their distance from the right edge,
// the editor fills the rest; a narrower window moves the buttons back.
TEST_F(FormTest, LaysOutAsDescribedAndFollowsTheWindowsSize) {
  // At 400 by 300 the strip's 50 leave the editor 250. The first button keeps 10 to the right
  // edge: 300 + 90 = 390 of 400, then 590 of 600 and 340 of 350. The buttons' Top stays at 20
  // because it is counted from the strip, not the window.
  const Layout layouts[] = {
      {400,
       300,
       {0, 0, 400, 250},
       {0, 250, 400, 50},
       {0, 32, 400, 9},
       {300, 20, 90, 25},
       {200, 20, 90, 25}},
      {600,
       400,
       {0, 0, 600, 350},
       {0, 350, 600, 50},
       {0, 32, 600, 9},
       {500, 20, 90, 25},
       {400, 20, 90, 25}},
      {350,
       200,
       {0, 0, 350, 150},
       {0, 150, 350, 50},
       {0, 32, 350, 9},
       {250, 20, 90, 25},
       {150, 20, 90, 25}},
  };
  testing::Activate(*form);
  EXPECT_EQ(testing::NativeGeometry(*form).Width, 400);
  EXPECT_EQ(testing::NativeGeometry(*form).Height, 300);
  // The bounds include a frame allowance of 16 by 38 around the client area: 400 + 16 and 300 +
  // 38.
  EXPECT_EQ(form->Width(), 416);
  EXPECT_EQ(form->Height(), 338);
  // One form goes through the sizes in turn, growing and then shrinking, so an error left by one
  // step shows in the next.
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.clientWidth);
    testing::ResizeWindow(*form, layout.clientWidth, layout.clientHeight);
    EXPECT_EQ(form->ClientWidth(), layout.clientWidth);
    EXPECT_EQ(form->ClientHeight(), layout.clientHeight);
    for (auto [control, bounds] : {std::pair<TControl*, TBounds>{form->editor, layout.editor},
                                   {form->strip, layout.strip},
                                   {form->line, layout.line},
                                   {form->first, layout.first},
                                   {form->second, layout.second}}) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(control->BoundsRect(), bounds);
      // The native control must agree too, as bounds kept just on the form's side would move
      // nothing on screen.
      EXPECT_EQ(testing::NativeGeometry(*control), bounds);
    }
  }
}

TEST_F(FormTest, TabVisitsControlsInTabOrderWithinEachParent) {
  testing::Activate(*form);
  // Focus starts at the editor, and three presses lead through both buttons back to it, the second
  // button before the first.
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
  EXPECT_LT(form->label->Width(), longWidth);
  // The width changes with the text while the top left corner stays where it was.
  EXPECT_EQ(form->label->Left(), 8);
  EXPECT_EQ(form->label->Top(), 7);
  EXPECT_GE(form->label->Height(), 13);
}

TEST_F(FormTest, WindowsFacesAreShownInInstalledLookAlikes) {
  EXPECT_EQ(testing::FontFamilyShown(*form->editor), "Liberation Sans");
  EXPECT_EQ(testing::FontFamilyShown(*form->first), "Liberation Sans Narrow");
  EXPECT_LE(testing::CaptionTextWidth(*form->second), testing::CaptionRoom(*form->second));
}

TEST_F(FormTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  testing::Activate(*form);
  // Set up before the click, so that the error box is caught here and its text can be compared.
  testing::MessageBoxes boxes;
  testing::Click(*form->second);
  int clicks = 0;
  // A later click that still counts proves that the exception did not end the handling of events.
  form->onFirst = [&] { ++clicks; };
  testing::Click(*form->first);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].first, Application->Title());
  EXPECT_EQ(boxes.Shown()[0].second, u"second failed");
  EXPECT_EQ(clicks, 1);
}

TEST(Application, TitleIsTheProgramsNameUpToItsFirstDot) {
  EXPECT_EQ(Application->Title(), u"vcl_tests");
}

TEST(ApplicationDeathTest, WithoutADisplayItSaysSoOnOneLineAndExits) {
  // The threadsafe style starts the test program afresh for the child, instead of carrying on in a
  // fork of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        TApplication application;
        application.Initialize();
      },
      ::testing::ExitedWithCode(1), "^vcl_tests: no display to open a window on");
}

}  // namespace
}  // namespace vcl
