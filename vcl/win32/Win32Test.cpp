// What only the Win32 backend promises: rich text from the clipboard, the clipboard's limits,
// typed colours, its start-up.

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/Win32Control.h"

namespace vcl {
namespace {

using testing::ColourMap;

class Win32Editor : public ::testing::Test {
 protected:
  Win32Editor() {
    form.SetClientSize(300, 200);
    editor = new TRichEdit(&form);
    editor->SetParent(&form);
    editor->SetBounds(0, 0, 300, 200);
  }

  // Rich text and its plain text on the clipboard, as a word processor copies them, then Ctrl+V.
  void PasteRichText(const std::string& rtf, const std::wstring& plain) {
    OpenClipboard(win32::HandleOf(*editor));
    EmptyClipboard();
    Put(static_cast<UINT>(RegisterClipboardFormatW(CF_RTF)), rtf.c_str(), rtf.size() + 1);
    Put(CF_UNICODETEXT, plain.c_str(), (plain.size() + 1) * sizeof(wchar_t));
    CloseClipboard();
    testing::PressKeys(*editor, "Ctrl+V");
  }

  void Highlight() {
    editor->Lines().BeginUpdate();
    const String text = editor->Text();
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      editor->SetSelStart(k);
      editor->SetSelLength(1);
      const bool letter = testing::IsAsciiLetter(text[static_cast<std::size_t>(k)]);
      editor->SelAttributes().SetColor(letter ? clRed : clWindowText);
    }
    editor->SetSelLength(0);
    editor->Lines().EndUpdate();
  }

  std::string LettersRed() const {
    return testing::ColourMapWithRed(editor->Text(), testing::IsAsciiLetter);
  }

  TForm form{nullptr};
  TRichEdit* editor;

 private:
  static void Put(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::copy_n(static_cast<const char*>(data), size, static_cast<char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
  }
};

// Text of several faces, styles and colours: a pass changes the colours and nothing else.
TEST_F(Win32Editor, PastedRichTextKeepsItsFormatsAndAPassChangesOnlyColours) {
  PasteRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
      "{\\colortbl;\\red0\\green170\\blue0;}"
      "\\f1\\b Bold\\b0  \\f0\\i it\\i0  \\cf1 gr\\cf0\\par next}",
      L"Bold it gr\r\nnext");
  ASSERT_EQ(editor->Text(), u"Bold it gr\r\nnext");
  const testing::CharFormat bold = testing::FormatAt(*editor, 0);
  const testing::CharFormat italic = testing::FormatAt(*editor, 5);
  EXPECT_TRUE(bold.bold);
  EXPECT_TRUE(italic.italic);
  EXPECT_NE(bold.family, italic.family);
  EXPECT_EQ(ColourMap(*editor), "........oo||....");

  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
  EXPECT_EQ(testing::FormatAt(*editor, 0), bold);
  EXPECT_EQ(testing::FormatAt(*editor, 5), italic);
}

// A picture in the pasted rich text would be one more position than the text has.
TEST_F(Win32Editor, PastedRichTextBringsNoPicture) {
  PasteRichText(
      "{\\rtf1\\ansi Head {\\pict\\dibitmap0\\picw1\\pich1\\wbmbitspixel24 "
      "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
      "0000ff00} tail}",
      L"Head  tail");
  EXPECT_EQ(editor->Text(), u"Head  tail");
  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
}

// The clipboard's text ends at its first NUL; everything else arrives whole and in place.
TEST_F(Win32Editor, UnusualCharactersArePastedWholeAndStayAligned) {
  String text = u"a";
  text += {char16_t{0xD800}, u'b', char16_t{0xDC00}, u'\u200F', u'c', u'\u0301', u'\u00A0'};
  text += u"\r\n\U0001F600d\u2028e";
  testing::PasteText(*editor, text);
  EXPECT_EQ(editor->Text(), text);
  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
}

TEST_F(Win32Editor, TypedTextAfterARedLetterTakesTheAutomaticColour) {
  editor->SetText(u"Hello");
  Highlight();
  ASSERT_EQ(ColourMap(*editor), "rrrrr");
  editor->SetSelStart(5);
  testing::Type(*editor, u" мир");
  EXPECT_EQ(editor->Text(), u"Hello мир");
  EXPECT_EQ(ColourMap(*editor), "rrrrr....");
}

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

TEST(Application, TitleIsTheProgramsNameUpToItsFirstDot) {
  EXPECT_EQ(Application->Title(), u"vcl_win32_tests");
}

}  // namespace
}  // namespace vcl
