// The window's logic where the toolkit cannot show it: failures in the middle of a pass, and
// the undo steps that the commands hand to the editor.

#include <gtest/gtest.h>

#include "ui/FMain.h"
#include "vcl/fake/Fake.h"

namespace {

using vcl::String;
namespace fake = vcl::fake;

const String kCountCaption = u"Количество латинских букв в тексте: ";

class MainWindowLogic : public ::testing::Test {
 protected:
  MainWindowLogic() {
    fake::AddResourceFile("TFRMMAIN", MAIN_FORM_PATH);
    fake::ErrorBoxes().clear();
    vcl::Application->Initialize();
    form = vcl::LoadForm<TfrmMain>();
    form->Show();
  }

  fake::FakeEditor& Editor() { return fake::Of(*form->reMain); }
  void Click(vcl::TButton& button) { fake::Of(button).events.Clicked(); }

  std::unique_ptr<TfrmMain> form;
};

// The pass gives the guard and the redrawing back on every way out; the message is shown and
// the window goes on working.
TEST_F(MainWindowLogic, AFailureInThePassIsShownAndLeavesTheWindowUsable) {
  Editor().Type(u"abc где");
  Editor().failColoursWith = "out of memory";
  Click(*form->butHighlight);
  ASSERT_EQ(fake::ErrorBoxes().size(), 1u);
  EXPECT_EQ(fake::ErrorBoxes()[0].first, vcl::Application->Title());
  EXPECT_EQ(fake::ErrorBoxes()[0].second, u"out of memory");
  EXPECT_TRUE(Editor().redraw);

  Editor().Type(u"x");
  EXPECT_EQ(form->labLatCount->Caption(), kCountCaption + u"4");
  Click(*form->butHighlight);
  EXPECT_EQ(fake::ErrorBoxes().size(), 1u);
  EXPECT_EQ(Editor().colours[0], vcl::clRed);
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
