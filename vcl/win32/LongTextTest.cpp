// A long text on this backend: typing goes in after any command, whatever the text's length;
// commands, undo and redo leave the caret and the view where the user has them; removing most
// of it is quick and one undo step.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/EditorFixture.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

// Past the control's default limit of 32,767 characters.
String TextOfLines(int lines) {
  String text;
  for (int line = 0; line < lines; ++line) text += u"Мама мыла раму, a Pама — нет.\r\n";
  return text;
}

// The first Latin letter of each line red.
std::vector<TColourRun> FirstLatinOfEachLine(const String& text) {
  std::vector<TColourRun> runs;
  for (std::size_t at = text.find(u'a'); at != String::npos; at = text.find(u'a', at + 1)) {
    runs.push_back({static_cast<int>(at), static_cast<int>(at) + 1, clRed});
  }
  return runs;
}

// A control that a command fills takes the text whatever its length: typed text still goes in
// after it, at the end as anywhere.
TEST_F(Win32Editor, TypingGoesInAfterEachCommandOnALongText) {
  const String text = TextOfLines(1300);
  ASSERT_GT(text.size(), 40'000U);
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"write", [&] { editor->SetText(text); }},
      {"write and colour",
       [&] {
         editor->SetText(text);
         editor->ColourText(FirstLatinOfEachLine(text));
       }},
      {"colour", [&] { editor->ColourText(FirstLatinOfEachLine(text)); }},
      {"replace",
       [&] {
         editor->ReplaceChars({{16, u"а"}});
       }},
  };
  editor->SetText(text);
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    command.run();
    const std::size_t length = editor->Text().size();
    editor->SetSelStart(static_cast<int>(length));
    testing::Type(*editor, u"ок");
    const String after = editor->Text();
    ASSERT_EQ(after.size(), length + 2);
    EXPECT_EQ(after.substr(length), u"ок");
  }
}

// Past that the control reads its scrolled pixels scaled down.
bool TallerThanSixteenBitsOfPixels(TRichEdit& editor) {
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  range.fMask = SIF_RANGE;
  GetScrollInfo(testing::WindowOf(editor), SB_VERT, &range);
  return range.nMax >= 0xFFFF;
}

int FirstLineShown(TRichEdit& editor) {
  return static_cast<int>(SendMessageW(testing::WindowOf(editor), EM_GETFIRSTVISIBLELINE, 0, 0));
}

// Deep in a text taller than the control's 16 bits of scrolled pixels, where the view cannot be
// kept by its pixels alone.
TEST_F(Win32Editor, CommandsUndoAndRedoKeepTheCaretAndTheViewDeepInALongText) {
  testing::Activate(form);
  editor->SetBounds(0, 0, 100, 200);  // many lines to a paragraph
  String text;
  for (int line = 0; line < 700; ++line) {
    text +=
        u"Мама мыла раму, a Pама — нет; длинная строка переносится, и ещё раз переносится, "
        u"и ещё раз, пока не кончится.\r\n";
  }
  editor->SetText(text);
  const int caret = static_cast<int>(text.size()) * 5 / 6;
  editor->SetSelStart(caret);
  const int firstLine = FirstLineShown(*editor);
  ASSERT_TRUE(TallerThanSixteenBitsOfPixels(*editor));
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"colour", [&] { editor->ColourText(FirstLatinOfEachLine(text)); }},
      {"replace",
       [&] {
         editor->ReplaceChars({{16, u"а"}, {caret + 40, u"а"}});
       }},
      {"undo", [&] { testing::PressKeys(*editor, "Ctrl+Z"); }},
      {"undo", [&] { testing::PressKeys(*editor, "Ctrl+Z"); }},
      {"redo", [&] { testing::PressKeys(*editor, "Ctrl+Y"); }},
      {"redo", [&] { testing::PressKeys(*editor, "Ctrl+Y"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_EQ(editor->SelStart(), caret);
    EXPECT_EQ(FirstLineShown(*editor), firstLine);
  }
}

// Select most of the text, then delete it or put something in its place, as a user does: what
// stays keeps its colours, what comes in is in the usual colour, and one undo step gives the
// text back, one redo step the result.
TEST_F(Win32Editor, RemovingMostOfALongTextKeepsTheRestAndIsOneUndoStep) {
  const String head = u"Hello ";
  const String tail = u" tail";
  const String text = head + TextOfLines(1300) + tail;
  const auto bodyStart = static_cast<int>(head.size());
  const auto bodyEnd = static_cast<int>(text.size() - tail.size());
  struct Edit {
    const char* name;
    std::function<void()> run;
    String putIn;
  };
  const Edit edits[] = {
      {"Delete", [&] { testing::PressKeys(*editor, "Delete"); }, u""},
      {"Backspace", [&] { testing::PressKeys(*editor, "Backspace"); }, u""},
      {"typing", [&] { testing::Type(*editor, u"ж"); }, u"ж"},
      {"paste", [&] { testing::PasteText(*editor, u"мир"); }, u"мир"},
      {"cut", [&] { testing::PressKeys(*editor, "Ctrl+X"); }, u""},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    editor->SetText(text);
    editor->ColourText({{0, 5, clRed}, {bodyEnd + 1, bodyEnd + 5, clRed}});
    editor->SetSelStart(bodyStart);
    editor->SetSelLength(bodyEnd - bodyStart);
    edit.run();
    const String result = head + edit.putIn + tail;
    ASSERT_EQ(editor->Text(), result);
    EXPECT_EQ(editor->SelStart(), bodyStart + static_cast<int>(edit.putIn.size()));
    EXPECT_EQ(testing::ColourMap(*editor),
              "rrrrr." + std::string(edit.putIn.size(), '.') + ".rrrr");
    testing::PressKeys(*editor, "Ctrl+Z");
    EXPECT_EQ(editor->Text().size(), text.size());
    EXPECT_TRUE(editor->Text() == text);
    testing::PressKeys(*editor, "Ctrl+Y");
    EXPECT_EQ(editor->Text(), result);
  }
  String cut = text.substr(head.size(), text.size() - head.size() - tail.size());
  std::erase(cut, u'\r');
  EXPECT_TRUE(testing::ClipboardText() == cut);
}

}  // namespace
}  // namespace vcl
