// What only the Qt backend promises: its reserved characters, its editor's keys, drops and undo,
// its faces, its start-up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWidget>

#include "vcl/Native.h"
#include "vcl/Widgets.h"
#include "vcl/testing/TestForm.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

class QtEditor : public ::testing::Test {
 protected:
  QtEditor() {
    form.SetName("form");
    editor->SetName("editor");
  }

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

// The text is read from a copy that follows the toolkit's change notifications: after every
// kind of edit it is what the document holds.
TEST_F(QtEditor, TextFollowsTheDocumentThroughEveryKindOfEdit) {
  testing::Activate(form);
  const std::vector<std::function<void(int)>> edits = {
      [&](int) { testing::Type(*editor, u"ab\U0001F600"); },
      [&](int) { testing::PressKeys(*editor, "Return"); },
      [&](int) { testing::PressKeys(*editor, "Backspace"); },
      [&](int) { testing::PressKeys(*editor, "Delete"); },
      [&](int) { testing::PressKeys(*editor, "Ctrl+Z"); },
      [&](int) { testing::PressKeys(*editor, "Ctrl+Y"); },
      [&](int) { testing::PressKeys(*editor, "Shift+Left"); },
      [&](int) { testing::PressKeys(*editor, "Ctrl+End"); },
      [&](int) { testing::PasteText(*editor, u"one\r\ntwo\nthree\u2028four\u00A0\r\n"); },
      [&](int) { testing::PasteHtml(*editor, "<p>a<b>b</b></p><ul><li>c</li></ul><p>d</p>"); },
      [&](int n) { editor->SetText(n % 3 == 0 ? String() : u"fresh\r\ntext"); },
      [&](int n) {
        editor->SetSelStart(n % 7);
        editor->SetSelLength(n % 5);
        editor->SelAttributes().SetColor(n % 2 == 0 ? clRed : clWindowText);
      },
      [&](int n) {
        editor->SetSelStart(n % 11);
        editor->SetSelLength(n % 4);
        testing::PressKeys(*editor, n % 2 == 0 ? "Ctrl+X" : "Ctrl+V");
      },
  };
  std::mt19937 random(12);
  for (int step = 0; step < 600; ++step) {
    const std::size_t edit = random() % edits.size();
    edits[edit](static_cast<int>(random() % 100));
    ASSERT_EQ(editor->Text(), testing::DocumentText(*editor))
        << "step " << step << ", edit " << edit;
  }
}

// Every write is a step, and the typing between writes keeps its own steps; undo goes back
// through all of them to the empty editor, redo forward to the last write with its colours.
// What the user does after an undo drops what it took back.
TEST_F(QtEditor, UndoTakesBackEveryWriteAndTheTypingBetween) {
  testing::Activate(form);
  testing::Type(*editor, u"one");
  editor->SetText(u"two");
  testing::PressKeys(*editor, "Ctrl+End");
  testing::Type(*editor, u"!");
  editor->SetText(u"three");
  editor->SetText(u"four");
  editor->Lines().BeginUpdate();
  editor->SetSelStart(1);
  editor->SetSelLength(2);
  editor->SelAttributes().SetColor(clRed);
  editor->Lines().EndUpdate();
  ASSERT_EQ(testing::ColourMap(*editor), ".rr.");
  const std::vector<std::pair<const char*, String>> steps = {
      {"Ctrl+Z", u"three"},       {"Ctrl+Z", u"two!"}, {"Ctrl+Z", u"two"},
      {"Ctrl+Z", u"one"},         {"Ctrl+Z", u""},     {"Ctrl+Z", u""},
      {"Ctrl+Y", u"one"},         {"Ctrl+Y", u"two"},  {"Ctrl+Y", u"two!"},
      {"Ctrl+Shift+Z", u"three"}, {"Ctrl+Y", u"four"}, {"Ctrl+Y", u"four"}};
  for (const auto& [keys, text] : steps) {
    testing::PressKeys(*editor, keys);
    EXPECT_EQ(editor->Text(), text) << "after " << keys;
  }
  EXPECT_EQ(testing::ColourMap(*editor), ".rr.");
  testing::PressKeys(*editor, "Ctrl+Z");
  testing::PressKeys(*editor, "Ctrl+Z");
  testing::Type(*editor, u"x");
  const String typed = editor->Text();
  testing::PressKeys(*editor, "Ctrl+Y");
  EXPECT_EQ(editor->Text(), typed);
}

TEST_F(QtEditor, TheContextMenuUndoesAWriteAsCtrlZDoes) {
  editor->SetText(u"before");
  editor->SetText(u"after");
  testing::UndoFromContextMenu(*editor);
  EXPECT_EQ(editor->Text(), u"before");
}

// The keyboard opens the context menu too, as the mouse does: the Menu key and Shift+F10.
TEST_F(QtEditor, TheKeyboardOpensTheContextMenu) {
  editor->SetParent(&form);
  editor->SetBounds(0, 0, 200, 100);
  form.Show();
  editor->SetText(u"текст");
  for (const char* keys : {"Menu", "Shift+F10"}) {
    testing::PressKeys(*editor, keys);
    QWidget* menu = QApplication::activePopupWidget();
    EXPECT_NE(menu, nullptr) << keys;
    if (menu != nullptr) menu->close();
  }
}

// A drag of text puts the text in; a drag of files goes past the editor to the window, and puts
// nothing in.
TEST_F(QtEditor, TextDropsGoInAndFileDropsGoToTheWindow) {
  editor->SetParent(&form);
  editor->SetBounds(0, 0, 200, 100);
  std::vector<std::filesystem::path> dropped;
  form.OnDropFiles = [&](const std::vector<std::filesystem::path>& paths) { dropped = paths; };
  form.Show();
  QPlainTextEdit* edit = nullptr;  // the one on the screen: this form's
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* found = qobject_cast<QPlainTextEdit*>(widget);
        found != nullptr && found->isVisible()) {
      edit = found;
    }
  }
  ASSERT_NE(edit, nullptr);
  QWidget* viewport = edit->viewport();
  const QPoint middle = viewport->rect().center();
  QMimeData text;
  text.setText("вставка");
  QDragEnterEvent enter(middle, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(editor->Text(), u"вставка");
  EXPECT_TRUE(dropped.empty());

  testing::DropFiles(*editor, {"/tmp/a.txt", "/tmp/b.txt"});
  EXPECT_EQ(editor->Text(), u"вставка");
  EXPECT_EQ(dropped, (std::vector<std::filesystem::path>{"/tmp/a.txt", "/tmp/b.txt"}));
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
