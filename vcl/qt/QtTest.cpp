// What only the Qt backend promises: its reserved characters, its faces, its start-up.

#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/Native.h"
#include "vcl/testdata/TestForm.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

class QtEditor : public ::testing::Test {
 protected:
  TForm form{nullptr};
  TRichEdit* editor = new TRichEdit(&form);
};

// Found by fuzzing: the toolkit took these two noncharacters for paragraph breaks.
TEST_F(QtEditor, ReservedNoncharactersStayOneCharacterEachWayIn) {
  editor->SetText(u"a\uFDD0b\uFDD1c");
  EXPECT_EQ(editor->Text(), u"a\uFFFDb\uFFFDc");
  editor->Clear();
  testing::PasteText(*editor, u"x\uFDD0y");
  testing::Type(*editor, u"\uFDD1");
  EXPECT_EQ(editor->Text(), u"x\uFFFDy\uFFFD");
}

TEST(QtForm, WindowsFacesAreShownInInstalledLookAlikes) {
  const auto form = LoadForm<testing::TfrmTest>();
  EXPECT_EQ(testing::FontFamilyShown(*form->editor), "Liberation Sans");
  EXPECT_EQ(testing::FontFamilyShown(*form->first), "Liberation Sans Narrow");
  EXPECT_LE(testing::CaptionTextWidth(*form->second), testing::CaptionRoom(*form->second));
}

TEST(Application, TitleIsTheProgramsNameUpToItsFirstDot) {
  EXPECT_EQ(Application->Title(), u"vcl_qt_tests");
}

TEST(ApplicationDeathTest, WithoutADisplayItSaysSoOnOneLineAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        native::StartToolkit("vcl_qt_tests");
      },
      ::testing::ExitedWithCode(1), "^vcl_qt_tests: no display to open a window on");
}

}  // namespace
}  // namespace vcl
