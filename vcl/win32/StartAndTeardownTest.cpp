// The application's start-up, and controls whose windows go before they do.

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/Widgets.h"
#include "vcl/win32/Win32Control.h"
#include "vcl/win32/testing/EditorFixture.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

// Every control, whatever its window's class, hears that its window is gone when its parent's
// goes first, so that freeing it afterwards touches no stale handle.
TEST_F(Win32Editor, ControlsForgetTheirWindowsWhenTheirParentIsDestroyed) {
  auto* button = new TButton(&form);
  button->SetName("button");
  button->SetParent(&form);
  const win32::WindowHolder* buttonHolder = win32::HolderOf(testing::WindowOf(*button));
  const win32::WindowHolder* editorHolder = win32::HolderOf(testing::WindowOf(*editor));
  ASSERT_NE(buttonHolder, nullptr);
  ASSERT_NE(editorHolder, nullptr);
  DestroyWindow(testing::WindowOf(form));
  EXPECT_EQ(buttonHolder->Handle(), nullptr);
  EXPECT_EQ(editorHolder->Handle(), nullptr);
}

TEST(Application, TitleIsTheProgramsNameUpToItsFirstDot) {
  EXPECT_EQ(Application->Title(), u"vcl_win32_tests");
}

}  // namespace
}  // namespace vcl
