// The editor's logic on the backend without a toolkit: batching, positions, change events and
// undo steps, as the layer hands them to a backend.

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/fake/Fake.h"
#include "vcl/testing/ErrorBoxes.h"

namespace vcl {
namespace {

using native::ColourRun;

class NeutralRichEdit : public ::testing::Test {
 protected:
  NeutralRichEdit() {
    Application->Initialize();
    editor->SetParent(&form);
    editor->OnChange = [this](TObject*) { changes.push_back(editor->Text()); };
  }

  fake::FakeEditor& Native() { return fake::Of(*editor); }

  void Colour(int start, int length, TColor color) {
    editor->SetSelStart(start);
    editor->SetSelLength(length);
    editor->SelAttributes().SetColor(color);
  }

  // Red on every character that is not a space, one character at a time, as a pass does.
  void PassOneByOne() {
    editor->Lines().BeginUpdate();
    const String text = editor->Text();
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      Colour(k, 1, text[static_cast<std::size_t>(k)] == u' ' ? clWindowText : clRed);
    }
    editor->SetSelLength(0);
    editor->Lines().EndUpdate();
  }

  testing::ErrorBoxes boxes;
  TForm form{nullptr};
  TRichEdit* editor = new TRichEdit(&form);
  std::vector<String> changes;
};

TEST_F(NeutralRichEdit, APassIsOneBatchOfRunsInContentPositionsWithRedrawingOff) {
  editor->SetText(u"ab c\r\nd");
  changes.clear();
  Native().colourSteps.clear();
  editor->Lines().BeginUpdate();
  EXPECT_FALSE(Native().redraw);
  editor->Lines().EndUpdate();
  PassOneByOne();
  EXPECT_TRUE(Native().redraw);
  ASSERT_EQ(Native().colourSteps.size(), 1u);
  // Each CR LF is one position of the content; its two halves' colours fall on it.
  const std::vector<ColourRun> expected = {{0, 2, clRed}, {2, 3, clWindowText}, {3, 6, clRed}};
  EXPECT_EQ(Native().colourSteps[0].runs, expected);
  EXPECT_EQ(changes, (std::vector<String>{u"ab c\r\nd", u"ab c\r\nd"}));
  EXPECT_EQ(editor->SelStart(), 6);  // before the last character, in text positions
  EXPECT_EQ(Native().selectionStart, 5);
}

TEST_F(NeutralRichEdit, ColoursOfAPassRightAfterAWriteJoinTheWritesUndoStep) {
  editor->SetText(u"one");
  PassOneByOne();
  editor->SetText(u"two");
  Native().Type(u"!");
  PassOneByOne();
  PassOneByOne();
  ASSERT_EQ(Native().colourSteps.size(), 3u);
  EXPECT_TRUE(Native().colourSteps[0].joined);
  EXPECT_FALSE(Native().colourSteps[1].joined) << "a user's edit came between";
  EXPECT_FALSE(Native().colourSteps[2].joined) << "the write was joined already";
}

TEST_F(NeutralRichEdit, AnEqualWriteChangesNothingAndAnyOtherRaisesOnChangeOnce) {
  editor->SetText(u"a\r\nb");
  Colour(0, 1, clRed);
  changes.clear();
  editor->SetText(u"a\nb");
  editor->SetText(u"a\u2029b");
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(Native().colours[0], clRed);
  editor->SetText(u"a\rc");
  EXPECT_EQ(changes, std::vector<String>{u"a\r\nc"});
  EXPECT_EQ(Native().content, u"a\rc");
}

// The text is kept in step edit by edit where the backend says where each edit is, and read
// whole after each change where it does not: either way the same text and positions.
TEST_F(NeutralRichEdit, EditsByTheUserRaiseOnChangeWithTheNewText) {
  for (const bool reportsEdits : {true, false}) {
    SCOPED_TRACE(reportsEdits ? "edits reported" : "edits not reported");
    Native().reportsEdits = reportsEdits;
    editor->SetText(u"x");
    changes.clear();
    Native().SetSelection(0, 1);
    Native().Type(u"ab");
    Native().SetSelection(1, 1);
    Native().Type(u"\r\n");
    Native().SetSelection(0, 3);
    Native().Type(u"c\r\nd");
    EXPECT_EQ(changes, (std::vector<String>{u"ab", u"a\r\nb", u"c\r\nd"}));
    EXPECT_EQ(editor->SelStart(), 4);
    Colour(0, 6, clRed);
    EXPECT_EQ(editor->Text(), u"c\r\nd");
  }
}

// The backend draws the marks in its own positions, each line break one, and hears of them
// again whenever an edit moves them; no colour of the text changes for them.
TEST_F(NeutralRichEdit, MarksReachTheBackendInItsPositionsAndFollowEdits) {
  using native::Range;
  for (const bool reportsEdits : {true, false}) {
    SCOPED_TRACE(reportsEdits ? "edits reported" : "edits not reported");
    Native().reportsEdits = reportsEdits;
    editor->SetText(u"ab\r\ncd\r\nef");
    editor->SetMarks({0, 10}, {{1, 2}, {5, 6}, {8, 9}});
    EXPECT_EQ(Native().marks, (std::vector<Range>{{1, 2}, {4, 5}, {6, 7}}));
    EXPECT_TRUE(Native().colourSteps.empty());
    std::vector<std::vector<TTextRange>> marksAsTold;
    editor->OnChange = [&](TObject*) { marksAsTold.push_back(editor->Marks()); };
    Native().SetSelection(0, 0);
    Native().Type(u"\r\n");
    EXPECT_EQ(Native().marks, (std::vector<Range>{{2, 3}, {5, 6}, {7, 8}}));
    Native().SetSelection(5, 6);
    Native().Type(u"D");  // over the marked d
    EXPECT_EQ(Native().marks, (std::vector<Range>{{2, 3}, {7, 8}}));
    editor->ReplaceChars({{10, u"E"}});
    EXPECT_EQ(editor->Text(), u"\r\nab\r\ncD\r\nEf");
    EXPECT_EQ(Native().marks, (std::vector<Range>{{2, 3}}));
    EXPECT_EQ(marksAsTold, (std::vector<std::vector<TTextRange>>{
                               {{3, 4}, {7, 8}, {10, 11}}, {{3, 4}, {10, 11}}, {{3, 4}}}));
    editor->ClearMarks();
    EXPECT_TRUE(Native().marks.empty());
    editor->OnChange = nullptr;
    Native().colourSteps.clear();
  }
}

TEST_F(NeutralRichEdit, SelectionInsideAnUpdateIsClampedToTheText) {
  editor->SetText(u"abc");
  editor->Lines().BeginUpdate();
  editor->SetSelStart(10);
  EXPECT_EQ(editor->SelStart(), 3);
  editor->SetSelStart(1);
  editor->SetSelLength(10);
  EXPECT_EQ(editor->SelLength(), 2);
  editor->Lines().EndUpdate();
  EXPECT_EQ(Native().selectionStart, 1);
  EXPECT_EQ(Native().selectionEnd, 3);
}

// A failure while an update ends still gives redrawing back, and goes to the error box.
TEST_F(NeutralRichEdit, AFailureAtTheEndOfAnUpdateRestoresRedrawingAndIsShown) {
  editor->SetText(u"abc");
  editor->Lines().BeginUpdate();
  Colour(0, 2, clRed);
  Native().failColoursWith = "out of memory";
  editor->Lines().EndUpdate();
  EXPECT_TRUE(Native().redraw);
  EXPECT_FALSE(editor->Lines().Updating());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].second, u"out of memory");
}

}  // namespace
}  // namespace vcl
