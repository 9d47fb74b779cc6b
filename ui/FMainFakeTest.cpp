// The window's logic where the toolkit cannot show it: failures in the middle of a pass, and
// the undo steps that the commands hand to the editor.

#include <gtest/gtest.h>

#include "ui/FakeMainWindow.h"

namespace {

using vcl::String;
namespace fake = vcl::fake;

const String kCountCaption = u"Количество латинских букв в тексте: ";

class MainWindowLogic : public FakeMainWindow {
 protected:
  void Click(vcl::TButton& button) { fake::Of(button).events.Clicked(); }
};

// The pass gives the guard and the redrawing back on every way out; the message is shown and
// the window goes on working.
TEST_F(MainWindowLogic, AFailureInThePassIsShownAndLeavesTheWindowUsable) {
  Editor().Type(u"abc где");
  Editor().failColoursWith = "out of memory";
  Click(*form->butHighlight);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].first, vcl::Application->Title());
  EXPECT_EQ(boxes.Shown()[0].second, u"out of memory");
  EXPECT_TRUE(Editor().redraw);

  Editor().Type(u"x");
  EXPECT_EQ(form->labLatCount->Caption(), kCountCaption + u"4");
  Click(*form->butHighlight);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(Editor().colours[0], vcl::clRed);
}

// The highlight turns counting off while it runs and leaves it as it found it: before the window
// is shown, counting stays off (an edit then counts nothing, and asks nothing of the word
// commands that showing makes).
TEST_F(MainWindowLogic, AHighlightBeforeShowLeavesCountingOff) {
  form = vcl::LoadForm<TfrmMain>();
  const String caption = form->labLatCount->Caption();
  Click(*form->butHighlight);
  Editor().Type(u"abc");
  EXPECT_EQ(form->labLatCount->Caption(), caption);
}

// At a display scale of 2 a 1280 x 1024 screen offers 640 x 512: the window moves the least
// distance that keeps it on the screen, and to the top where it is taller than the screen.
TEST_F(MainWindowLogic, TheWindowOpensWhollyOnTheScreen) {
  fake::SetWorkArea({0, 0, 640, 512});
  form = vcl::LoadForm<TfrmMain>();
  form->Show();
  EXPECT_EQ(fake::Of(*form).bounds, (vcl::TBounds{43, 0, 597, 530}));
  fake::SetWorkArea({0, 0, 1024, 768});
}

// A replace command is one undo step, text and colours; a highlight is a step of its own.
TEST_F(MainWindowLogic, AReplaceHandsItsColoursToTheEditorAsPartOfItsWrite) {
  Editor().Type(u"Мама");
  Click(*form->butReplaceRusTuLan);
  ASSERT_EQ(form->reMain->Text(), u"Maмa");
  ASSERT_FALSE(Editor().colourSteps.empty());
  EXPECT_TRUE(Editor().colourSteps.back().joined);
  Click(*form->butHighlight);
  EXPECT_FALSE(Editor().colourSteps.back().joined);
}

}  // namespace
