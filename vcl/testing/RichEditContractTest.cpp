// The editor's contract, on a backend's real control: every backend runs these.

#include "vcl/RichEdit.h"

#include <gtest/gtest.h>

#include <random>

#include "vcl/Forms.h"
#include "vcl/Text.h"
#include "vcl/Widgets.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

using testing::ColourMap;

// A window with an editor that fills it and a button beneath, as the tool's window has.
class RichEditTest : public ::testing::Test {
 protected:
  RichEditTest() {
    form.SetName("form");
    form.SetClientSize(300, 200);
    // The form is passed as the owner of both controls, so the fixture holds plain pointers and
    // deletes neither.
    editor = new TRichEdit(&form);
    editor->SetName("editor");
    editor->SetParent(&form);
    editor->SetBounds(0, 0, 300, 170);
    editor->SetAlign(alClient);
    button = new TButton(&form);
    button->SetName("button");
    button->SetParent(&form);
    button->SetBounds(0, 170, 100, 30);
    // The handler is attached last, so the setup above leaves no entries. It reads the text from
    // within the event, which proves that the editor already holds the new content when OnChange
    // is raised.
    editor->OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, editor);
      changes.push_back(editor->Text());
    };
  }

  // Colours a stretch through the selection, as VCL code does. The selection stays on the stretch
  // afterwards, and tests that read SelStart after this call rely on it.
  void Colour(int start, int length, TColor color) {
    editor->SetSelStart(start);
    editor->SetSelLength(length);
    editor->SelAttributes().SetColor(color);
  }

  // Colours every ASCII letter red and everything else automatic, one character at a time.
  void ColourLettersOneByOne() {
    // The update makes the many small colourings one change: one OnChange and one undo step.
    // Colouring leaves the text alone, so the copy taken here stays valid for every position in
    // the loop.
    editor->Lines().BeginUpdate();
    const String text = editor->Text();
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      const bool letter = testing::IsAsciiLetter(text[static_cast<std::size_t>(k)]);
      // Each half of a surrogate pair and each of CR and LF gets a call of its own, so the backend
      // must cope with stretches that cover only part of a character or break. clWindowText counts
      // as the automatic colour, '.' in a colour map.
      Colour(k, 1, letter ? clRed : clWindowText);
    }
    // The loop leaves the last character selected; the selection is collapsed before redrawing
    // resumes.
    editor->SetSelLength(0);
    editor->Lines().EndUpdate();
  }

  TForm form{nullptr};
  TRichEdit* editor;
  TButton* button;
  std::vector<String> changes;  // the text each OnChange saw
};

// The expected colour map for text after ColourLettersOneByOne.
std::string LettersRed(const String& text) {
  return testing::ColourMapWithRed(text, testing::IsAsciiLetter);
}

// LF, CR, CR LF and U+2029 each read back as one break. CR LF must not count as two, whereas two
// LFs in a row do keep the empty line between them.
TEST_F(RichEditTest, TextReadsEveryKindOfLineBreakAsCrLf) {
  editor->SetText(u"a\nb\rc\r\nd\n\ne\u2029f");
  EXPECT_EQ(editor->Text(), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\nf");
}

// U+2028 stays a character here, although U+2029 is a break in the test above. Qt's toPlainText,
// for one, turns U+2028 into a newline and U+00A0 into an ordinary space, so a backend cannot rely
// on such an export.
TEST_F(RichEditTest, TextKeepsCharactersThatPlainTextExportsWouldChange) {
  const String text =
      u"no\u00A0break soft\u00ADhyphen zero\u200Bwidth \u200Frtl \u2028sep \U0001F600";
  editor->SetText(text);
  EXPECT_EQ(editor->Text(), text);
}

TEST_F(RichEditTest, WriteRaisesOnChangeOnceBeforeItReturnsAndDropsFormatting) {
  editor->SetText(u"abc");
  Colour(0, 3, clRed);
  changes.clear();
  editor->SetText(u"xyz");
  // Nothing runs the event loop between the write and this check, so the event has to come from
  // within SetText.
  EXPECT_EQ(changes, std::vector<String>{u"xyz"});
  EXPECT_EQ(ColourMap(*editor), "...");
}

TEST_F(RichEditTest, WriteOfTheSameTextDoesNothing) {
  editor->SetText(u"ab\r\ncd");
  // Positions 1 to 4 are b, CR, LF and c. A real write would drop the red, so the colours that
  // survive show that both writes below were skipped.
  Colour(1, 4, clRed);
  changes.clear();
  editor->SetText(u"ab\r\ncd");
  editor->SetText(u"ab\ncd");  // the same content with another kind of break
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(ColourMap(*editor), ".r||r.");
}

// Unlike a write of the same text, Clear is never skipped: the second call finds the editor empty
// and still raises the event.
TEST_F(RichEditTest, ClearEmptiesAndRaisesOnChangeEvenWhenEmpty) {
  editor->SetText(u"abc");
  changes.clear();
  editor->Clear();
  editor->Clear();
  EXPECT_EQ(editor->Text(), u"");
  EXPECT_EQ(changes, (std::vector<String>{u"", u""}));
}

// One case of the table below: the stretch to colour, the colour map that should result, and the
// start as the editor reports it afterwards, which differs from the one set when that fell inside
// a break.
struct Selection {
  int start;
  int length;
  std::string colours;
  int startReadBack;
};

// Positions count as Text does: CR LF is two, an emoji is two. A start between CR and LF
// settles before the break; a length past the end stops at the end.
TEST_F(RichEditTest, SelectionPositionsCountAsText) {
  const String text = u"ab\r\ncd\U0001F600e";  // a b CR LF c d (emoji: 2) e
  // In {3, 3} the start lies on the LF and settles at 2, so the three positions are CR, LF and c,
  // and only c at 4 turns red. In {6, 99} the length stops at the end, leaving 6 to 8: the emoji
  // and e.
  const Selection cases[] = {
      {0, 1, "r.||.....", 0}, {4, 1, "..||r....", 4},  {6, 2, "..||..rr.", 6},
      {8, 1, "..||....r", 8}, {1, 5, ".r||rr...", 1},  {2, 2, "..||.....", 2},
      {3, 3, "..||r....", 2}, {6, 99, "..||..rrr", 6},
  };
  for (const Selection& selection : cases) {
    SCOPED_TRACE(selection.colours);
    // The write with an extra character makes the next one a real change. Without it the editor
    // would skip the equal text and keep the colours of the previous case.
    editor->SetText(text + u"!");
    editor->SetText(text);
    Colour(selection.start, selection.length, clRed);
    EXPECT_EQ(ColourMap(*editor), selection.colours);
    EXPECT_EQ(editor->SelStart(), selection.startReadBack);
  }
  editor->SetSelStart(6);
  editor->SetSelLength(2);
  EXPECT_EQ(editor->SelStart(), 6);
  EXPECT_EQ(editor->SelLength(), 2);
  // The text has 9 positions, so a start of 100 settles at 9, behind the last character.
  editor->SetSelStart(100);
  EXPECT_EQ(editor->SelStart(), 9);
}

TEST_F(RichEditTest, ColourChangesOnlyTheColour) {
  testing::PasteHtml(*editor,
                     "<b style='font-family:Liberation Serif'>Bold</b> <i>it</i> "
                     "<span style='color:#00ff00'>gr</span>");
  ASSERT_EQ(editor->Text(), u"Bold it gr");
  // Position 0 lies in the bold word and 5 in the italic one. CharFormat holds no colour, so these
  // can be compared with the formats after recolouring.
  const testing::CharFormat boldBefore = testing::FormatAt(*editor, 0);
  const testing::CharFormat italicBefore = testing::FormatAt(*editor, 5);
  EXPECT_TRUE(boldBefore.bold);
  EXPECT_TRUE(italicBefore.italic);
  EXPECT_EQ(ColourMap(*editor), "........oo");

  Colour(0, 10, clRed);
  EXPECT_EQ(ColourMap(*editor), "rrrrrrrrrr");
  // Automatic means no colour of its own: the pasted green at 8 and 9 does not come back, while
  // family, size, bold and italic must.
  Colour(0, 10, clWindowText);
  EXPECT_EQ(ColourMap(*editor), "..........");
  EXPECT_EQ(testing::FormatAt(*editor, 0), boldBefore);
  EXPECT_EQ(testing::FormatAt(*editor, 5), italicBefore);
}

TEST_F(RichEditTest, UpdateSuspendsRedrawingAndEndRaisesOnChangeOnce) {
  editor->SetText(u"abc");
  changes.clear();
  editor->Lines().BeginUpdate();
  // Updates nest: the inner EndUpdate neither resumes redrawing nor raises the event, only the
  // outermost does. That one event comes although just a colour changed, so it sees the same text.
  editor->Lines().BeginUpdate();
  EXPECT_TRUE(testing::IsRedrawSuspended(*editor));
  Colour(1, 1, clRed);
  editor->Lines().EndUpdate();
  EXPECT_TRUE(testing::IsRedrawSuspended(*editor));
  EXPECT_TRUE(changes.empty());
  editor->Lines().EndUpdate();
  EXPECT_FALSE(testing::IsRedrawSuspended(*editor));
  EXPECT_EQ(changes, std::vector<String>{u"abc"});
  EXPECT_EQ(ColourMap(*editor), ".r.");
}

// Inside an update, a later colour wins where stretches overlap, in whatever order they come.
TEST_F(RichEditTest, LaterColoursWinInsideAnUpdate) {
  editor->SetText(u"abcdef\r\nghi");
  editor->Lines().BeginUpdate();
  // All 11 positions start red. c at 2, h and i at 9 and 10, and 5 to 8 turn automatic; then 6 to
  // 8 turn red again, which brings back g at 8 but leaves f at 5 automatic. The last call finds b
  // red already.
  Colour(0, 11, clRed);
  Colour(2, 1, clWindowText);
  Colour(9, 2, clWindowText);
  Colour(5, 4, clWindowText);
  Colour(6, 3, clRed);
  Colour(1, 1, clRed);
  editor->Lines().EndUpdate();
  EXPECT_EQ(ColourMap(*editor), "rr.rr.||r..");
}

// Colours set by the update that follows a write at once are part of the write's undo step.
TEST_F(RichEditTest, PerCharacterColoursInAnUpdateAreOneUndoStep) {
  editor->SetText(u"old");
  editor->SetText(u"Hello,\r\nмир world");
  ColourLettersOneByOne();
  const std::string letters = LettersRed(editor->Text());
  EXPECT_EQ(ColourMap(*editor), letters);
  changes.clear();

  // One undo has to take back the write and its colours together; a separate step for the colours
  // would leave the new text standing in black.
  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"old");
  EXPECT_EQ(ColourMap(*editor), "...");
  // An undo may raise OnChange more than once, so only the last event is checked for the final
  // text.
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), u"old");
  for (const char* redo : {"Ctrl+Shift+Z", "Ctrl+Y"}) {
    SCOPED_TRACE(redo);
    testing::PressKeys(*editor, redo);
    EXPECT_EQ(editor->Text(), u"Hello,\r\nмир world");
    EXPECT_EQ(ColourMap(*editor), letters);
    // Undoes the redo again, so that the second shortcut starts from the same state as the first.
    testing::PressKeys(*editor, "Ctrl+Z");
  }
}

TEST_F(RichEditTest, AnUpdateOnItsOwnIsOneUndoStep) {
  editor->SetText(u"ab");
  // The caret stands at the start after a write, so the typed c lands in front. Here the colours
  // follow typing rather than a write, so undoing them must leave the c in place.
  testing::Type(*editor, u"c");
  ColourLettersOneByOne();
  ASSERT_EQ(ColourMap(*editor), "rrr");
  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"cab");
  EXPECT_EQ(ColourMap(*editor), "...");
}

TEST_F(RichEditTest, AfterAnUpdateTheSelectionIsWhereItWasLeftAndInView) {
  String text;
  for (int line = 0; line < 200; ++line) text += u"line\r\n";
  text += u"end";
  editor->SetScrollBars(ssVertical);
  editor->SetText(text);
  testing::Activate(form);
  editor->Lines().BeginUpdate();
  // The text has 200 * 6 + 3 = 1203 positions, so the caret goes to 1202, before the final d. The
  // view starts at the top, and the caret is visible only if the editor scrolls to it once the
  // update ends.
  editor->SetSelStart(static_cast<int>(text.size()) - 1);
  editor->SetSelLength(0);
  editor->Lines().EndUpdate();
  EXPECT_EQ(editor->SelStart(), static_cast<int>(text.size()) - 1);
  EXPECT_EQ(editor->SelLength(), 0);
  EXPECT_TRUE(testing::CaretInView(*editor));
  EXPECT_TRUE(testing::VerticalScrollBarShown(*editor));
}

TEST_F(RichEditTest, EveryKindOfEditRaisesOnChange) {
  testing::Activate(form);
  struct Step {
    const char* what;
    std::function<void()> act;
    String after;
  };
  // The steps build on each other: each starts from the text that the one before it left, so their
  // order matters. Undo brings back what the cut removed, and redo removes it again.
  const std::vector<Step> steps = {
      {"type", [&] { testing::Type(*editor, u"abc"); }, u"abc"},
      {"backspace", [&] { testing::PressKeys(*editor, "Backspace"); }, u"ab"},
      {"enter", [&] { testing::PressKeys(*editor, "Return"); }, u"ab\r\n"},
      {"shift enter", [&] { testing::PressKeys(*editor, "Shift+Return"); }, u"ab\r\n\r\n"},
      {"paste", [&] { testing::PasteText(*editor, u"x\ny"); }, u"ab\r\n\r\nx\r\ny"},
      {"select all and cut",
       [&] {
         testing::PressKeys(*editor, "Ctrl+A");
         testing::PressKeys(*editor, "Ctrl+X");
       },
       u""},
      {"undo", [&] { testing::PressKeys(*editor, "Ctrl+Z"); }, u"ab\r\n\r\nx\r\ny"},
      {"redo", [&] { testing::PressKeys(*editor, "Ctrl+Shift+Z"); }, u""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    changes.clear();
    step.act();
    EXPECT_EQ(editor->Text(), step.after);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), step.after);
  }
  // The text on the clipboard still comes from the cut, as undo and redo do not touch it, and it
  // reads with LF breaks where Text gives CR LF.
  EXPECT_EQ(testing::ClipboardText(), u"ab\n\nx\ny");
}

TEST_F(RichEditTest, TabMovesTheFocusOnAndIsNotTyped) {
  testing::Activate(form);
  editor->SetText(u"abc");
  ASSERT_TRUE(testing::HasFocus(*editor));
  testing::PressKeys(*editor, "Tab");
  EXPECT_TRUE(testing::HasFocus(*button));
  EXPECT_EQ(editor->Text(), u"abc");
}

TEST_F(RichEditTest, SelectionIsHiddenWhileTheEditorHasNoFocusAndColoursStay) {
  testing::Activate(form);
  editor->SetText(u"RED RED RED");
  Colour(0, 11, clRed);
  testing::PressKeys(*editor, "Ctrl+A");
  EXPECT_GT(testing::SelectionPixels(*editor), 100);
  testing::PressKeys(*editor, "Tab");
  ASSERT_TRUE(testing::HasFocus(*button));
  // Only the drawing of the selection depends on the focus: its length is still 11 below, and the
  // red of the letters must show where the highlight was.
  EXPECT_EQ(testing::SelectionPixels(*editor), 0);
  EXPECT_GT(testing::RedPixels(*editor), 50);
  EXPECT_EQ(editor->SelLength(), 11);
}

TEST_F(RichEditTest, WrapsAndShowsTheScrollBarOnlyWhileTheTextIsTaller) {
  editor->SetScrollBars(ssVertical);
  testing::Activate(form);
  EXPECT_TRUE(testing::Wraps(*editor));
  editor->SetText(u"short");
  EXPECT_FALSE(testing::VerticalScrollBarShown(*editor));
  // Forty breaks make 41 lines, far more than a window 200 pixels high can show.
  editor->SetText(String(40, u'x') + String(40, u'\n'));
  EXPECT_TRUE(testing::VerticalScrollBarShown(*editor));
  editor->Clear();
  EXPECT_FALSE(testing::VerticalScrollBarShown(*editor));
}

TEST_F(RichEditTest, PasteTakesTextAndFormatsButNoImagesTablesOrLists) {
  // The image leaves nothing behind, so the spaces on either side of it meet as two in "Head
  // tail". Table cells and list items become plain paragraphs, while bold survives.
  testing::PasteHtml(*editor,
                     "<p>Head <img src='data:image/png;base64,iVBORw0KGgo='> tail</p>"
                     "<table><tr><td>c1</td><td>c2</td></tr></table>"
                     "<ul><li>one</li><li><b>two</b></li></ul><a href='https://x'>link</a>");
  const String text = editor->Text();
  // The empty paragraph is the one that follows the table.
  EXPECT_EQ(text, u"Head  tail\r\nc1\r\nc2\r\n\r\none\r\ntwo\r\nlink");
  // Any object left in the document would take up a position that Text does not count and shift
  // the colours after it.
  ColourLettersOneByOne();
  EXPECT_EQ(ColourMap(*editor), LettersRed(text));
  EXPECT_TRUE(testing::FormatAt(*editor, static_cast<int>(text.find(u"two"))).bold);
}

// Any text, any mixture of breaks and unusual characters: the text reads back with CR LF
// breaks and the colours sit on exactly the letters they were given to.
TEST_F(RichEditTest, RandomTextsStayAlignedWithTheirColours) {
  String pool =
      u"aZ\u0430\u042F \r\n\r\n\t.\u00A0\u00AD\u200B\u200F\u2028\u0301\u03B1\u00E9\uFFFD"
      u"\U0001F600";
  pool += {char16_t{0xD800}, char16_t{0xDC00}};  // each half alone, where picked alone
  // A fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(11);
  // The distribution includes both its ends, hence the size less one.
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 60);
  for (int round = 0; round < 60; ++round) {
    String text(length(random), u' ');
    // CR and LF are picked separately, so they also come up alone, reversed, or side by side as a
    // single break. The length may be 0, which covers the empty text.
    for (char16_t& c : text) c = pool[pick(random)];
    // Rounds 0, 7, 14 and so on end in a null character. It is built by count, because a literal
    // would be taken to end at the null and add nothing.
    if (round % 7 == 0) text += String(1, u'\0');
    editor->SetText(text);
    const String expected = WithCrLfBreaks(text);
    ASSERT_EQ(editor->Text(), expected);
    ColourLettersOneByOne();
    ASSERT_EQ(ColourMap(*editor), LettersRed(expected));
  }
}

}  // namespace
}  // namespace vcl
