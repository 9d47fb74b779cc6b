// Undo on this backend: a command one step, typing and pasting in the control's own steps,
// formats given back with the text, and the context menu following the same history.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/EditorFixture.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

using testing::ColourMap;

TEST_F(Win32Editor, AReplaceAndItsColoursAreOneUndoStepEvenForALongText) {
  String text;
  for (int line = 0; line < 300; ++line) text += u"Мама мыла раму, a Pама — нет.\r\n";
  editor->SetText(u"before");
  editor->SetText(text);
  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"before");
  testing::PressKeys(*editor, "Ctrl+Y");
  EXPECT_EQ(editor->Text(), WithCrLfBreaks(text));
  EXPECT_EQ(ColourMap(*editor), LettersRed());
}

// What the editor shows: its text, each character's colour, and the format of each character.
struct Shown {
  String text;
  std::string colours;
  std::vector<testing::CharFormat> formats;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << ToUtf8(shown.text) << " [" << shown.colours << "]";
}

Shown ShownBy(TRichEdit& editor) {
  Shown shown{editor.Text(), ColourMap(editor), {}};
  for (int k = 0; k < static_cast<int>(shown.text.size()); ++k) {
    shown.formats.push_back(testing::FormatAt(editor, k));
  }
  return shown;
}

constexpr const char* kMixedRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
    "{\\colortbl;\\red0\\green170\\blue0;}"
    "\\f1\\b Bold\\b0  \\f0\\fs30\\i it\\i0  \\cf1 gr\\cf0\\par next}";

// Rich text pasted, a pass, a write and its pass: three steps back give the highlighted text,
// the text as pasted with every format, and the empty editor of the start, which further steps
// keep; redo brings each again.
TEST_F(Win32Editor, UndoGivesBackPastedRichTextWithItsFormatsThenTheEmptyEditor) {
  editor->ClearUndo();
  PasteRichText(kMixedRtf, L"Bold it gr\r\nnext");
  const Shown pasted = ShownBy(*editor);
  ASSERT_EQ(pasted.colours, "........oo||....");
  Highlight();
  const Shown highlighted = ShownBy(*editor);
  editor->SetText(u"Bold it gr\r\nnеxt");
  Highlight();
  const Shown replaced = ShownBy(*editor);
  for (const Shown& expected : {highlighted, pasted, Shown{}, Shown{}}) {
    testing::PressKeys(*editor, "Ctrl+Z");
    EXPECT_EQ(ShownBy(*editor), expected);
  }
  for (const Shown& expected : {pasted, highlighted, replaced, replaced}) {
    testing::PressKeys(*editor, "Ctrl+Y");
    EXPECT_EQ(ShownBy(*editor), expected);
  }
}

// Typing and pasting are taken back in the control's own steps, before and after a command
// alike; an edit after undo leaves nothing to redo.
TEST_F(Win32Editor, TypingAndPastingUndoInTheirOwnStepsAroundACommand) {
  editor->ClearUndo();
  testing::Type(*editor, u"ab");
  testing::PasteText(*editor, u"cd");
  Highlight();
  editor->SetSelStart(4);
  testing::PasteText(*editor, u"ef");
  ASSERT_EQ(editor->Text(), u"abcdef");
  const std::pair<String, std::string> steps[] = {
      {u"abcd", "rrrr"}, {u"abcd", "...."}, {u"ab", ".."}};
  for (const auto& [text, colours] : steps) {
    testing::PressKeys(*editor, "Ctrl+Z");
    EXPECT_EQ(editor->Text(), text);
    EXPECT_EQ(ColourMap(*editor), colours);
  }
  for (int press = 0; press < 4; ++press) testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"");
  testing::PressKeys(*editor, "Ctrl+Y");
  const String redone = editor->Text();
  EXPECT_NE(redone, u"");
  testing::Type(*editor, u"x");
  testing::PressKeys(*editor, "Ctrl+Y");
  EXPECT_EQ(editor->Text(), redone + u"x");
}

// A write fills its control with the control's own undo off: typing after it is a step of its
// own again, and the write is one step, whether a pass followed it or not.
TEST_F(Win32Editor, TypingAfterAWriteUndoesInItsOwnStepThenTheWriteInOne) {
  for (const bool highlighted : {false, true}) {
    editor->SetText(u"before");
    editor->ClearUndo();
    editor->SetText(u"Мама мыла раму, a Pама — нет.");
    if (highlighted) Highlight();
    editor->SetSelStart(0);
    testing::Type(*editor, u"x");
    for (const String expected : {u"Мама мыла раму, a Pама — нет.", u"before"}) {
      testing::PressKeys(*editor, "Ctrl+Z");
      EXPECT_EQ(editor->Text(), expected) << "highlighted: " << highlighted;
    }
  }
}

// The context menu's Undo and Redo, and whether it offers them, follow the same history.
TEST_F(Win32Editor, TheMenusUndoAndRedoFollowTheHistory) {
  HWND handle = testing::WindowOf(*editor);
  const auto offered = [&](const String& caption) {
    for (const testing::MenuItem& item : testing::ContextMenuItems(*editor)) {
      if (item.caption == caption) return item.enabled;
    }
    ADD_FAILURE() << "no menu item " << ToUtf8(caption);
    return false;
  };
  editor->ClearUndo();
  EXPECT_FALSE(offered(u"Отменить"));
  editor->SetText(u"Hello");
  Highlight();
  EXPECT_TRUE(offered(u"Отменить"));
  EXPECT_FALSE(offered(u"Повторить"));
  testing::UndoFromContextMenu(*editor);
  EXPECT_EQ(editor->Text(), u"");
  EXPECT_FALSE(offered(u"Отменить"));
  EXPECT_TRUE(offered(u"Повторить"));
  testing::ChooseFromContextMenu(*editor, u"Повторить");
  EXPECT_EQ(editor->Text(), u"Hello");
  EXPECT_EQ(ColourMap(*editor), "rrrrr");
  EXPECT_NE(testing::WindowOf(*editor), handle);
}

}  // namespace
}  // namespace vcl
