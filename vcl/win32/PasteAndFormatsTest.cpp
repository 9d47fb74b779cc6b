// Rich text from the clipboard, the clipboard's limits, faces of any name, and typed colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/EditorMenu.h"
#include "vcl/win32/testing/EditorFixture.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

using testing::ColourMap;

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

TEST_F(Win32Editor, TheFaceOfTheTextIsReadWhateverItsName) {
  editor->SetText(u"Text");
  SetFace(u"Курьер Ёё");
  EXPECT_EQ(testing::FormatAt(*editor, 0).family, "Курьер Ёё");
}

// A pass writes the text again in its font: the face keeps its name, whatever characters it
// holds, and the colours are right either way.
TEST_F(Win32Editor, APassKeepsTheFaceWhateverItsName) {
  for (const String face : {u"Курьер Ёё", u"A\\B {C}", u"Semi;colon", u"Ünïcode"}) {
    SCOPED_TRACE(ToUtf8(face));
    editor->SetText(u"Hi, мир\r\nnext");
    SetFace(face);
    Highlight();
    EXPECT_EQ(editor->Text(), u"Hi, мир\r\nnext");
    EXPECT_EQ(ColourMap(*editor), LettersRed());
    EXPECT_EQ(testing::FormatAt(*editor, 0).family, ToUtf8(face));
    EXPECT_EQ(testing::FormatAt(*editor, 10).family, ToUtf8(face));
  }
}

// A replace writes the text in the editor's own font: one that rich text cannot name is kept too.
TEST_F(Win32Editor, AWriteKeepsTheEditorsFontWhateverItsName) {
  TFont font = editor->Font();
  font.Name = u"Курьер;2";
  editor->SetFont(font);
  editor->SetText(u"Hi, мир\r\nnext");
  Highlight();
  EXPECT_EQ(editor->Text(), u"Hi, мир\r\nnext");
  EXPECT_EQ(ColourMap(*editor), LettersRed());
  EXPECT_EQ(testing::FormatAt(*editor, 10).family, "Курьер;2");
}

// The context menu offers Paste for whatever a paste takes: rich text, or plain text.
TEST_F(Win32Editor, TheMenuOffersPasteWhenTheClipboardHoldsRichOrPlainText) {
  struct Case {
    std::string rtf;
    std::wstring plain;
    bool offered;
    String pasted;
  };
  const Case cases[] = {{"{\\rtf1\\ansi rich}", L"", true, u"rich"},
                        {"", L"plain", true, u"plain"},
                        {"", L"", false, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.pasted));
    editor->Clear();
    PutOnClipboard(c.rtf, c.plain);
    const std::vector<testing::MenuItem> items = testing::ContextMenuItems(*editor);
    const auto paste = std::find_if(items.begin(), items.end(), [](const testing::MenuItem& i) {
      return i.caption == u"Вставить";
    });
    ASSERT_NE(paste, items.end());
    EXPECT_EQ(paste->enabled, c.offered);
    win32::RunEditorCommand(testing::WindowOf(*editor), win32::kPaste);
    EXPECT_EQ(editor->Text(), c.pasted);
  }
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

}  // namespace
}  // namespace vcl
