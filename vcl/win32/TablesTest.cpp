// A table or a list pasted from a word processor stays one through what the editor does to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "vcl/Text.h"
#include "vcl/win32/RichTextFill.h"
#include "vcl/win32/testing/EditorFixture.h"

namespace vcl {
namespace {

// Two rows of two cells between two paragraphs, with a Latin o in «кoт», as a word processor
// copies them.
const std::string kTable =
    "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 "
    "\\'cf\\'e5\\'f0\\'e5\\'e4\\par"  // «Перед»
    "\\trowd\\cellx2000\\cellx4000\\intbl \\'ea\\'ee\\'f2\\cell\\intbl \\'ea o\\'f2\\cell\\row"
    "\\trowd\\cellx2000\\cellx4000\\intbl ef\\cell\\intbl gh\\cell\\row"
    "\\pard \\'cf\\'ee\\'f1\\'eb\\'e5\\par}";  // «После»

class Win32Tables : public Win32Editor {
 protected:
  int Rows() const {
    const std::string rtf = win32::StreamOut(testing::WindowOf(*editor));
    int rows = 0;
    for (std::size_t at = rtf.find("\\trowd"); at != std::string::npos;
         at = rtf.find("\\trowd", at + 1)) {
      ++rows;
    }
    return rows;
  }
};

TEST_F(Win32Tables, APastedTableStaysATableThroughAPassAFixUndoAndRedo) {
  PasteRichText(kTable, L"");
  ASSERT_EQ(Rows(), 2) << "the control took no table";
  const String pasted = editor->Text();
  const auto latin = static_cast<int>(pasted.find(u'o'));
  ASSERT_NE(latin, -1);

  Highlight();
  EXPECT_EQ(editor->Text(), pasted);
  EXPECT_EQ(Rows(), 2) << "after the pass";
  const std::string colours = testing::ColourMap(*editor);
  EXPECT_EQ(std::count(colours.begin(), colours.end(), 'r'), 5) << colours;  // o, e, f, g, h

  editor->ReplaceChars({{latin, u"о"}});
  String fixed = pasted;
  fixed[static_cast<std::size_t>(latin)] = u'о';
  EXPECT_EQ(editor->Text(), fixed);
  EXPECT_EQ(Rows(), 2) << "after the fix";

  for (const char* keys : {"Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"})
    testing::PressKeys(*editor, keys);
  EXPECT_EQ(editor->Text(), fixed);
  EXPECT_EQ(Rows(), 2) << "after undo and redo";
  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), pasted);
  EXPECT_EQ(Rows(), 2) << "after undo of the fix";
}

// What is copied or cut out reads back as the table it was, here as in another program; the
// paste of a text that ends in a paragraph break adds one, as the control's pastes do.
TEST_F(Win32Tables, ACopiedTableIsPastedBackAsATable) {
  for (const char* out : {"Ctrl+C", "Ctrl+X"}) {
    SCOPED_TRACE(out);
    editor->SetText(u"-");
    editor->SetText(u"");
    PasteRichText(kTable, L"");
    const String pasted = editor->Text();
    testing::PressKeys(*editor, "Ctrl+A");
    testing::PressKeys(*editor, out);
    EXPECT_NE(testing::ClipboardRichText().find("\\intbl"), std::string::npos);
    editor->SetText(u"-");  // then a fresh control, empty: Wine pastes a table over a selection
    editor->SetText(u"");   // with its first cell split, and keeps a cut table's rows
    testing::PressKeys(*editor, "Ctrl+V");
    EXPECT_EQ(editor->Text().substr(0, pasted.size()), pasted);
    EXPECT_EQ(Rows(), 2);
  }
}

// Each line of a numbered list where it was pasted, its number hanging before it, through every
// copy of the text that the pass, the fix, undo and redo make.
TEST_F(Win32Tables, AListKeepsItsIndentsThroughThePassAndTheFix) {
  PasteRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Head\\par"
      "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}"
      "\\fi-360\\li720 one o\\par{\\pntext\\f0 2.\\tab}two\\par\\pard tail\\par}",
      L"");
  const auto indents = [&] {
    HWND handle = testing::WindowOf(*editor);
    const CHARRANGE line{6, 6};  // in «one o»
    SendMessageW(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&line));
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendMessageW(handle, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return std::pair{format.dxStartIndent, format.dxOffset};
  };
  const auto pasted = indents();
  ASSERT_EQ(pasted, (std::pair<LONG, LONG>{360, 360}));
  Highlight();
  EXPECT_EQ(indents(), pasted) << "after the pass";
  editor->ReplaceChars({{static_cast<int>(editor->Text().find(u'o', 8)), u"о"}});
  EXPECT_EQ(indents(), pasted) << "after the fix";
  for (const char* keys : {"Ctrl+Z", "Ctrl+Y"}) {
    testing::PressKeys(*editor, keys);
    EXPECT_EQ(indents(), pasted) << keys;
  }
}

}  // namespace
}  // namespace vcl
