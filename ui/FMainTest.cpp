#include "ui/FMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "ui/ScratchSettings.h"
#include "vcl/Dialogs.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"

namespace {

namespace user = vcl::testing;  // acting and looking as a user does
using user::ColourMap;
using vcl::LoadForm;
using vcl::String;
using vcl::TBounds;
using vcl::TButton;
using vcl::TWinControl;

const String kCountCaption = u"Количество латинских букв в тексте: ";

String Count(int n) {
  const std::string digits = std::to_string(n);
  return kCountCaption + String(digits.begin(), digits.end());
}

std::string LatinRed(const String& text) {
  return user::ColourMapWithRed(text, user::IsAsciiLetter);
}

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() { user::Activate(*form); }

  void Paste(const String& text) { user::PasteText(*form->reMain, text); }
  String Caption() const { return form->labLatCount->Caption(); }

  ScratchSettings settings;
  std::unique_ptr<TfrmMain> form = LoadForm<TfrmMain>();
};

TEST_F(MainWindow, StartsEmptyWithTheCountCaptionAtZero) {
  EXPECT_EQ(form->reMain->Text(), u"");
  EXPECT_EQ(Caption(), Count(0));
  EXPECT_EQ(user::ShownCaption(*form->labLatCount), Count(0));
}

// The text of the form description and the clearing at show are the window's set-up, not the
// user's edits: there is nothing to take back or bring again.
TEST_F(MainWindow, AfterStartThereIsNothingToUndo) {
  for (const char* keys : {"Ctrl+Z", "Ctrl+Z", "Ctrl+Y"}) {
    user::PressKeys(*form->reMain, keys);
    EXPECT_EQ(form->reMain->Text(), u"") << keys;
    EXPECT_EQ(Caption(), Count(0)) << keys;
  }
}

TEST_F(MainWindow, EveryEditRecountsAtOnceAndNeverColours) {
  user::Type(*form->reMain, u"aб");
  EXPECT_EQ(Caption(), Count(1));
  Paste(u"Hello,\nмир");
  EXPECT_EQ(Caption(), Count(6));
  user::PressKeys(*form->reMain, "Backspace");
  EXPECT_EQ(Caption(), Count(6));
  user::PressKeys(*form->reMain, "Ctrl+A");
  user::PressKeys(*form->reMain, "Ctrl+X");
  EXPECT_EQ(Caption(), Count(0));
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(Caption(), Count(6));
  EXPECT_EQ(ColourMap(*form->reMain).find_first_of("ro"), std::string::npos);
}

// Latin letters red, everything else automatic, on every line, past characters that are
// neither Cyrillic nor ASCII; the count stays, the caret ends before the last character.
TEST_F(MainWindow, HighlightColoursExactlyTheLatinLetters) {
  const String text = u"Hеllo мир\r\nWorld \U0001F600 \u03B1 \u00E9 x\r\n\r\nend.";
  Paste(text);
  ASSERT_EQ(form->reMain->Text(), text);
  const String countBefore = Caption();
  for (int press = 0; press < 2; ++press) {
    user::Click(*form->butHighlight);
    EXPECT_EQ(ColourMap(*form->reMain), LatinRed(text));
    EXPECT_EQ(Caption(), countBefore);
    EXPECT_EQ(form->reMain->SelStart(), static_cast<int>(text.size()) - 1);
    EXPECT_EQ(form->reMain->SelLength(), 0);
  }
  EXPECT_EQ(form->reMain->Text(), text);
}

TEST_F(MainWindow, HighlightReplacesPastedColoursAndKeepsFontsAndStyles) {
  user::PasteHtml(*form->reMain, "<b>Bold</b> <span style='color:#00aa00'>зелёный green</span>");
  const user::CharFormat bold = user::FormatAt(*form->reMain, 0);
  ASSERT_TRUE(bold.bold);
  user::Click(*form->butHighlight);
  EXPECT_EQ(ColourMap(*form->reMain), LatinRed(form->reMain->Text()));
  EXPECT_EQ(user::FormatAt(*form->reMain, 0), bold);
}

// What the editor shows: its text, each character's colour, the format of the first one.
struct Shown {
  String text;
  std::string colours;
  user::CharFormat first;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << vcl::ToUtf8(shown.text) << " [" << shown.colours << "]";
}

Shown ShownBy(vcl::TRichEdit& editor) {
  return {editor.Text(), ColourMap(editor),
          editor.Text().empty() ? user::CharFormat{} : user::FormatAt(editor, 0)};
}

// Paste, highlight, replace: three steps back give the highlighted text, the text as pasted
// with its formats, and the empty editor of the start, which further steps keep.
void UndoesReplaceHighlightAndPaste(TfrmMain& form, const std::function<void()>& paste) {
  paste();
  const Shown pasted = ShownBy(*form.reMain);
  user::Click(*form.butHighlight);
  const Shown highlighted = ShownBy(*form.reMain);
  user::Click(*form.butLatToRus);
  ASSERT_NE(form.reMain->Text(), pasted.text);
  for (const Shown& expected : {highlighted, pasted, Shown{}, Shown{}}) {
    user::PressKeys(*form.reMain, "Ctrl+Z");
    EXPECT_EQ(ShownBy(*form.reMain), expected);
  }
  EXPECT_EQ(form.labLatCount->Caption(), Count(0));
}

TEST_F(MainWindow, UndoGoesBackThroughACommandAndAPasteToTheEmptyEditor) {
  UndoesReplaceHighlightAndPaste(*form, [&] { Paste(u"Мама мыла рaму, Hello"); });
}

TEST_F(MainWindow, UndoGivesBackPastedTextWithItsFormats) {
  UndoesReplaceHighlightAndPaste(*form, [&] {
    user::PasteHtml(*form->reMain, "<b>Bold</b> <span style='color:#00aa00'>зелёный grеen</span>");
  });
}

// Each replace is one step; all of them are taken back, in order, with their colours.
TEST_F(MainWindow, TenReplacesAreAllTakenBackInOrder) {
  Paste(u"Сайт нашей кoмпании");
  std::vector<Shown> before;
  for (int n = 0; n < 10; ++n) {
    before.push_back(ShownBy(*form->reMain));
    user::Click(n % 2 == 0 ? *form->butReplaceRusTuLan : *form->butLatToRus);
    ASSERT_NE(form->reMain->Text(), before.back().text) << n;
  }
  for (int n = 9; n >= 0; --n) {
    user::PressKeys(*form->reMain, "Ctrl+Z");
    EXPECT_EQ(ShownBy(*form->reMain), before[static_cast<std::size_t>(n)]) << n;
  }
}

struct Exchange {
  const char* name;
  String text;
  bool toLatin;
  String after;
  int count;
};

// Rows print by name, which keeps test listings short.
void PrintTo(const Exchange& row, std::ostream* out) { *out << row.name; }

const Exchange kExchanges[] = {
    {"CyrillicToLatin", u"Мама мыла раму\r\nОК", true, u"Maмa мылa paму\r\nOK", 8},
    {"LatinToCyrillic", u"HEAP cop\r\nxo", false, u"НЕАР сор\r\nхо", 0},
    {"LatinToCyrillicKeepsOtherLatin", u"Hello", false, u"Неllо", 2},
};

class MainWindowExchange : public MainWindow, public ::testing::WithParamInterface<Exchange> {};

TEST_P(MainWindowExchange, ExchangesCountsAndHighlights) {
  const Exchange& exchange = GetParam();
  Paste(exchange.text);
  user::Click(exchange.toLatin ? *form->butReplaceRusTuLan : *form->butLatToRus);
  EXPECT_EQ(form->reMain->Text(), exchange.after);
  EXPECT_EQ(Caption(), Count(exchange.count));
  EXPECT_EQ(ColourMap(*form->reMain), LatinRed(exchange.after));
}

INSTANTIATE_TEST_SUITE_P(Examples, MainWindowExchange, ::testing::ValuesIn(kExchanges),
                         [](const auto& row) { return std::string(row.param.name); });

// A text with nothing to exchange is not written back: its formatting stays, and the pass
// then colours it anew.
TEST_F(MainWindow, NothingToExchangeKeepsTheTextAndItsFormatting) {
  user::PasteHtml(*form->reMain, "<b>Жук</b> <span style='color:#00aa00'>lll</span>");
  const String text = form->reMain->Text();
  for (TButton* button : {form->butLatToRus, form->butHighlight}) {
    user::Click(*button);
    EXPECT_EQ(form->reMain->Text(), text);
    EXPECT_TRUE(user::FormatAt(*form->reMain, 0).bold);
    EXPECT_EQ(ColourMap(*form->reMain), "....rrr");
    EXPECT_EQ(Caption(), Count(3));
  }
}

// NUL, halves of surrogate pairs alone, direction and combining marks: nothing is lost or moved.
TEST_F(MainWindow, UnusualCharactersArePastedWholeAndStayAligned) {
  String text = u"a";
  text += {u'\0', char16_t{0xD800}, u'b', char16_t{0xDC00}, u'\u200F', u'c', u'\u0301'};
  text += u"\r\n\U0001F600d";
  Paste(text);
  EXPECT_EQ(form->reMain->Text(), text);
  EXPECT_EQ(Caption(), Count(4));
  user::Click(*form->butHighlight);
  EXPECT_EQ(ColourMap(*form->reMain), LatinRed(text));
}

// Just past the size from which a paste is laid out afterwards, in steps: counted right, and
// the window still answers the next keystroke. A whole library at once: `make stress`.
TEST_F(MainWindow, ALargePasteIsCountedAndTheWindowAnswers) {
  const String line =
      u"Съешь же ещё этих мягких французских булок, да выпей же чаю. Quick fox!\r\n";
  String text;
  while (text.size() <= 64 * 1024) text += line;
  const auto lines = static_cast<int>(text.size() / line.size());
  Paste(text);
  EXPECT_EQ(Caption(), Count(8 * lines));
  user::PressKeys(*form->reMain, "Ctrl+End");
  user::Type(*form->reMain, u"z");
  EXPECT_EQ(Caption(), Count(8 * lines + 1));
}

TEST_F(MainWindow, ButtonsOnAnEmptyEditorChangeNothing) {
  for (TButton* button : {form->butReplaceRusTuLan, form->butHighlight, form->butLatToRus}) {
    user::Click(*button);
    EXPECT_EQ(form->reMain->Text(), u"");
    EXPECT_EQ(Caption(), Count(0));
    EXPECT_EQ(form->reMain->SelStart(), 0);
  }
}

// One Ctrl+Z takes back the whole replace, text and colours; one Ctrl+Y brings it again.
TEST_F(MainWindow, UndoAfterAReplaceIsOneStepAndTheCountFollows) {
  Paste(u"Мама");
  user::Click(*form->butReplaceRusTuLan);
  ASSERT_EQ(form->reMain->Text(), u"Maмa");
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(form->reMain->Text(), u"Мама");
  EXPECT_EQ(ColourMap(*form->reMain), "....");
  EXPECT_EQ(Caption(), Count(0));
  user::PressKeys(*form->reMain, "Ctrl+Y");
  EXPECT_EQ(form->reMain->Text(), u"Maмa");
  EXPECT_EQ(ColourMap(*form->reMain), "rr.r");
  EXPECT_EQ(Caption(), Count(3));
}

// After a click on a command the keyboard still works in the editor: select all and copy take
// the fixed text. From the keyboard, Tab reaches a command and Space presses it.
TEST_F(MainWindow, ACommandClickedLeavesTheKeyboardInTheEditor) {
  Paste(u"Сайт нашей кoмпании");
  user::Click(*form->butLatToRus);
  EXPECT_TRUE(user::HasFocus(*form->reMain));
  user::PressKeys(*form->reMain, "Ctrl+A");
  user::PressKeys(*form->reMain, "Ctrl+C");
  EXPECT_EQ(user::ClipboardText(), u"Сайт нашей компании");

  user::PressKeys(*form->reMain, "Tab");
  ASSERT_TRUE(user::HasFocus(*form->butReplaceRusTuLan));
  user::PressKeys(*form->butReplaceRusTuLan, "Space");
  EXPECT_EQ(form->reMain->Text(), u"Caйт нaшeй кoмпaнии");
}

// Red marks what a command found; text typed next to it takes the automatic colour.
TEST_F(MainWindow, TextTypedAfterARedLetterIsNotRed) {
  Paste(u"Слово Hello");
  user::Click(*form->butHighlight);
  user::PressKeys(*form->reMain, "Ctrl+End");
  user::Type(*form->reMain, u" мир и друзья");
  EXPECT_EQ(ColourMap(*form->reMain), LatinRed(u"Слово Hello") + std::string(13, '.'));
  EXPECT_EQ(Caption(), Count(5));
}

// Typed over a selected red letter, a letter is not red either, and the typing is one step.
TEST_F(MainWindow, TextTypedOverASelectedRedLetterIsNotRed) {
  Paste(u"Слово Hello");
  user::Click(*form->butHighlight);
  form->reMain->SetSelStart(6);
  form->reMain->SetSelLength(1);  // the red H
  user::Type(*form->reMain, u"Ж");
  EXPECT_EQ(form->reMain->Text(), u"Слово Жello");
  EXPECT_EQ(ColourMap(*form->reMain), LatinRed(u"Слово Жello"));
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(form->reMain->Text(), u"Слово Hello");
}

TEST_F(MainWindow, TheEditorsMenuSpeaksRussian) {
  const std::vector<user::MenuItem> items = user::ContextMenuItems(*form->reMain);
  ASSERT_FALSE(items.empty());
  for (const user::MenuItem& item : items) {
    const String& caption = item.caption;
    EXPECT_TRUE(std::any_of(caption.begin(), caption.end(),
                            [](char16_t c) { return c >= u'А' && c <= u'я'; }))
        << "an item that is not Russian: " << vcl::ToUtf8(caption);
  }
}

TEST_F(MainWindow, TabRunsFromTheEditorThroughTheButtonsInTheirTabOrder) {
  ASSERT_TRUE(user::HasFocus(*form->reMain));
  const std::vector<TWinControl*> order = {form->butReplaceRusTuLan, form->butHighlight,
                                           form->butLatToRus, form->reMain};
  TWinControl* current = form->reMain;
  for (TWinControl* next : order) {
    user::PressKeys(*current, "Tab");
    EXPECT_TRUE(user::HasFocus(*next)) << next->Name();
    current = next;
  }
  EXPECT_EQ(form->reMain->Text(), u"");
}

// Coming back with Tab, the editor has its caret and selection as it left them: the next key
// replaces what was selected, not the whole text.
TEST_F(MainWindow, TabbingBackIntoTheEditorKeepsItsSelection) {
  Paste(u"один два три");
  form->reMain->SetSelStart(5);
  form->reMain->SetSelLength(3);
  const std::vector<TWinControl*> chain = {form->reMain, form->butReplaceRusTuLan,
                                           form->butHighlight, form->butLatToRus};
  for (TWinControl* current : chain) user::PressKeys(*current, "Tab");
  ASSERT_TRUE(user::HasFocus(*form->reMain));
  EXPECT_EQ(form->reMain->SelStart(), 5);
  EXPECT_EQ(form->reMain->SelLength(), 3);
  user::Type(*form->reMain, u"Q");
  EXPECT_EQ(form->reMain->Text(), u"один Q три");
}

struct Placement {
  int clientWidth;
  int clientHeight;
  TBounds reMain, Panel1, Bevel1, butReplaceRusTuLan, butLatToRus, butHighlight;
};

TEST_F(MainWindow, KeepsItsLayoutAsTheWindowIsResized) {
  const Placement placements[] = {
      {581,
       492,
       {0, 0, 581, 416},
       {0, 416, 581, 76},
       {0, 32, 581, 9},
       {4, 42, 185, 25},
       {196, 42, 185, 25},
       {388, 42, 185, 25}},
      {781,
       600,
       {0, 0, 781, 524},
       {0, 524, 781, 76},
       {0, 32, 781, 9},
       {204, 42, 185, 25},
       {396, 42, 185, 25},
       {588, 42, 185, 25}},
      {600,
       300,
       {0, 0, 600, 224},
       {0, 224, 600, 76},
       {0, 32, 600, 9},
       {23, 42, 185, 25},
       {215, 42, 185, 25},
       {407, 42, 185, 25}},
  };
  EXPECT_EQ(form->Left(), 189);
  EXPECT_EQ(form->Top(), 125);
  EXPECT_EQ(form->Caption(), u"frmMain");
  EXPECT_EQ(user::WindowIconSizes(*form), std::vector<std::string>{"32x32"});
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.clientWidth);
    user::ResizeWindow(*form, p.clientWidth, p.clientHeight);
    EXPECT_EQ(user::NativeGeometry(*form->reMain), p.reMain);
    EXPECT_EQ(user::NativeGeometry(*form->Panel1), p.Panel1);
    EXPECT_EQ(user::NativeGeometry(*form->Bevel1), p.Bevel1);
    EXPECT_EQ(user::NativeGeometry(*form->butReplaceRusTuLan), p.butReplaceRusTuLan);
    EXPECT_EQ(user::NativeGeometry(*form->butLatToRus), p.butLatToRus);
    EXPECT_EQ(user::NativeGeometry(*form->butHighlight), p.butHighlight);
    EXPECT_EQ(form->labLatCount->Left(), 8);
    EXPECT_EQ(form->labLatCount->Top(), 7);
  }
}

// Made as small as the user can, the window still shows the count and the three buttons whole:
// the leftmost button at the left edge, the panel below an editor of no height.
TEST_F(MainWindow, CannotBeMadeSoSmallThatTheCountOrAButtonIsCut) {
  user::ResizeWindow(*form, 250, 200);
  const TBounds window = user::NativeGeometry(*form);
  EXPECT_EQ(window.Width, 577);
  EXPECT_EQ(window.Height, 200);
  user::ResizeWindow(*form, 250, 20);
  EXPECT_EQ(user::NativeGeometry(*form).Height, 76);
  EXPECT_EQ(user::NativeGeometry(*form->butReplaceRusTuLan), (TBounds{0, 42, 185, 25}));
  const TBounds panel = user::NativeGeometry(*form->Panel1);
  EXPECT_EQ(panel, (TBounds{0, 0, 577, 76}));
  for (TButton* button : {form->butReplaceRusTuLan, form->butHighlight, form->butLatToRus}) {
    const TBounds b = user::NativeGeometry(*button);
    EXPECT_TRUE(b.Left >= 0 && b.Left + b.Width <= panel.Width) << button->Name();
    EXPECT_LE(b.Top + b.Height, panel.Height) << button->Name();
  }
  EXPECT_LE(form->labLatCount->Left() + form->labLatCount->Width(), panel.Width);
}

TEST_F(MainWindow, CaptionsFitTheirButtonsAndHintsShowAsTooltips) {
  for (TButton* button : {form->butReplaceRusTuLan, form->butHighlight, form->butLatToRus}) {
    EXPECT_LE(user::CaptionTextWidth(*button), user::CaptionRoom(*button)) << button->Name();
  }
  EXPECT_EQ(user::ToolTip(*form->butReplaceRusTuLan), u"Заменить кириллицу на похожую латиницу");
  EXPECT_EQ(user::ToolTip(*form->butLatToRus), u"Заменить латиницу на похожую кириллицу");
  EXPECT_EQ(user::ToolTip(*form->butHighlight), u"");
  EXPECT_LE(form->labLatCount->Left() + form->labLatCount->Width(), form->Panel1->Width());
}

const String kNextMixed = u"Следующее смешанное слово";
const String kHighlightMixed = u"Подсветить смешанные слова";
const String kFixMixed = u"Исправить смешанные слова";

TEST_F(MainWindow, TheMixedWordCommandsAreInTheMenuWithTheirKeysWhenThereIsAMixedWord) {
  Paste(u"Windows и кошка");
  const std::pair<String, String> commands[] = {
      {kNextMixed, u"F3"},
      {u"Предыдущее смешанное слово", u"Shift+F3"},
      {kHighlightMixed, u"Ctrl+Shift+H"},
      {kFixMixed, u"Ctrl+Shift+F"},
  };
  for (bool mixed : {false, true}) {
    if (mixed) Paste(u" и кoт");
    const std::vector<user::MenuItem> items = user::ContextMenuItems(*form->reMain);
    for (const auto& command : commands) {
      const String& caption = command.first;
      const auto item = std::find_if(items.begin(), items.end(),
                                     [&](const user::MenuItem& i) { return i.caption == caption; });
      ASSERT_NE(item, items.end()) << vcl::ToUtf8(caption);
      EXPECT_EQ(item->shortcut, command.second);
      EXPECT_EQ(item->enabled, mixed) << vcl::ToUtf8(caption);
    }
  }
}

// F3 finds the word; the marks change no colour; the fixed letter keeps its bold 20-point face.
TEST_F(MainWindow, TheKeysFindHighlightAndFixMixedWords) {
  user::PasteInBold(*form->reMain, u"кoмпании", 20);
  Paste(u" и Qиwi");
  const user::CharFormat boldO = user::FormatAt(*form->reMain, 1);
  ASSERT_TRUE(boldO.bold);
  user::PressKeys(*form->reMain, "Ctrl+End");
  user::PressKeys(*form->reMain, "F3");
  EXPECT_EQ(form->reMain->SelStart(), 0);
  EXPECT_EQ(form->reMain->SelLength(), 8);

  user::PressKeys(*form->reMain, "Ctrl+Home");
  user::PressKeys(*form->reMain, "Ctrl+Shift+H");
  EXPECT_EQ(user::MarkMap(*form->reMain), ".m.........m.mm");
  EXPECT_EQ(ColourMap(*form->reMain), "...............");
  user::PressKeys(*form->reMain, "Ctrl+Shift+F");
  EXPECT_EQ(form->reMain->Text(), u"компании и Qиwi");
  EXPECT_EQ(user::MarkMap(*form->reMain), "...........m.mm");
  EXPECT_EQ(ColourMap(*form->reMain), "...............");
  EXPECT_EQ(user::FormatAt(*form->reMain, 1), boldO);
  EXPECT_EQ(Caption(), Count(3));
  EXPECT_EQ(form->reMain->SelStart(), 0);
}

// A mathematical letter is two positions of the text, both marked, and the fix writes one letter
// in their place, in the same face; undo gives the pair back.
TEST_F(MainWindow, TheFixWritesAMathematicalLetterAsItsLetter) {
  user::PasteInBold(*form->reMain, u"𝐌осква", 20);
  Paste(u" кoт");
  const user::CharFormat bold = user::FormatAt(*form->reMain, 0);
  user::PressKeys(*form->reMain, "Ctrl+End");
  user::PressKeys(*form->reMain, "Ctrl+Shift+H");
  EXPECT_EQ(user::MarkMap(*form->reMain), "mm.......m.");
  user::PressKeys(*form->reMain, "Ctrl+Shift+F");
  EXPECT_EQ(form->reMain->Text(), u"Москва кот");
  EXPECT_EQ(user::MarkMap(*form->reMain), "..........");
  EXPECT_EQ(ColourMap(*form->reMain), "..........");
  EXPECT_EQ(user::FormatAt(*form->reMain, 0), bold);
  EXPECT_EQ(form->reMain->SelStart(), 10);
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(form->reMain->Text(), u"𝐌осква кoт");
}

// The marks are no edit; the fix is one step back, formats and all. The marks of the letters
// it fixed do not come back with them: the highlight shows them again.
TEST_F(MainWindow, TheMixedWordFixIsOneUndoStepAndTheHighlightNone) {
  user::PasteInBold(*form->reMain, u"кoмпании", 20);
  Paste(u" и Qиwi");
  const Shown pasted = ShownBy(*form->reMain);
  user::PressKeys(*form->reMain, "Ctrl+Shift+H");
  EXPECT_EQ(ShownBy(*form->reMain), pasted);
  user::PressKeys(*form->reMain, "Ctrl+Shift+F");
  const Shown fixed = ShownBy(*form->reMain);
  ASSERT_EQ(fixed.text, u"компании и Qиwi");

  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(ShownBy(*form->reMain), pasted);
  EXPECT_EQ(user::MarkMap(*form->reMain), "...........m.mm");
  EXPECT_EQ(Caption(), Count(4));
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(form->reMain->Text(), u"кoмпании");
  user::PressKeys(*form->reMain, "Ctrl+Y");
  user::PressKeys(*form->reMain, "Ctrl+Y");
  EXPECT_EQ(ShownBy(*form->reMain), fixed);
  EXPECT_EQ(Caption(), Count(3));
}

// A document's own colours stay through the highlight and the fix: a blue heading stays blue,
// and no red is left anywhere; the marks are drawn, and typing before them moves them.
TEST_F(MainWindow, MarksChangeNoColourAndFollowTheTyping) {
  Paste(u"Да, Qиwi и ");
  user::PasteInColour(*form->reMain, u"кoмпании", vcl::TColor{0x00FF0000});
  const std::string colours = ColourMap(*form->reMain);
  ASSERT_EQ(colours, "...........oooooooo");
  user::PressKeys(*form->reMain, "Ctrl+Shift+H");
  EXPECT_EQ(ColourMap(*form->reMain), colours);
  EXPECT_EQ(user::MarkMap(*form->reMain), "....m.mm....m......");
  EXPECT_GT(user::MarkPixels(*form->reMain), 0);
  EXPECT_GT(user::RedPixels(*form->reMain), 0) << "the red line under each mark";

  user::PressKeys(*form->reMain, "Ctrl+Home");
  user::Type(*form->reMain, u"Ну. ");
  EXPECT_EQ(user::MarkMap(*form->reMain), "........m.mm....m......");
  user::PressKeys(*form->reMain, "Ctrl+A");
  user::PressKeys(*form->reMain, "Ctrl+Shift+F");
  EXPECT_EQ(form->reMain->Text(), u"Ну. Да, Qиwi и компании");
  EXPECT_EQ(ColourMap(*form->reMain).substr(4), colours);
  user::PressKeys(*form->reMain, "Ctrl+End");  // the selection would hide them
  EXPECT_EQ(user::MarkMap(*form->reMain), "........m.mm...........");
}

// The window's commands write the text anew, and undo brings the text before back whole: the
// marks on letters they left alone stay drawn over each.
TEST_F(MainWindow, MarksStayOnTheLettersThatTheReplaceAndItsUndoLeaveAlone) {
  Paste(u"кoмпании и Qиwi");
  user::PressKeys(*form->reMain, "Ctrl+Shift+H");
  user::Click(*form->butLatToRus);
  EXPECT_EQ(form->reMain->Text(), u"компании и Qиwi");
  EXPECT_EQ(user::MarkMap(*form->reMain), "...........m.mm");
  EXPECT_EQ(ColourMap(*form->reMain), "...........r.rr");
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(form->reMain->Text(), u"кoмпании и Qиwi");
  EXPECT_EQ(user::MarkMap(*form->reMain), "...........m.mm");
}

// Copying out gives the text with its own formats: no mark goes with it.
TEST_F(MainWindow, MarksStayOutOfTheClipboard) {
  Paste(u"Qиwi и ");
  user::PasteInColour(*form->reMain, u"кoмпании", vcl::TColor{0x00FF0000});
  user::PressKeys(*form->reMain, "Ctrl+A");
  user::PressKeys(*form->reMain, "Ctrl+C");
  const std::string unmarked = user::ClipboardRichText();
  user::PressKeys(*form->reMain, "Ctrl+Shift+H");
  ASSERT_NE(user::MarkMap(*form->reMain).find('m'), std::string::npos);
  user::PressKeys(*form->reMain, "Ctrl+A");
  user::PressKeys(*form->reMain, "Ctrl+C");
  EXPECT_EQ(user::ClipboardRichText(), unmarked);
  EXPECT_EQ(user::ClipboardText(), u"Qиwi и кoмпании");
}

// Undo right after a fix of plain pasted text gives back that text exactly, no line break added.
TEST_F(MainWindow, UndoOfAFixAfterAPlainPasteGivesTheTextBackAsItWas) {
  user::PasteText(*form->reMain, u"Мой кoт");
  user::PressKeys(*form->reMain, "Ctrl+Shift+F");
  ASSERT_EQ(form->reMain->Text(), u"Мой кот");
  user::PressKeys(*form->reMain, "Ctrl+Z");
  EXPECT_EQ(form->reMain->Text(), u"Мой кoт");
}

// Far from the caret, the fix leaves the view where the user has it.
TEST_F(MainWindow, TheMenuFixesWithoutMovingTheCaretOrTheView) {
  String text = u"кoт\r\n";
  for (int line = 0; line < 200; ++line) text += u"строка\r\n";
  Paste(text + u"мóре");
  user::PressKeys(*form->reMain, "Ctrl+End");
  const int scroll = user::ScrollPosition(*form->reMain);
  ASSERT_GT(scroll, 0);
  user::ChooseFromContextMenu(*form->reMain, kFixMixed);
  EXPECT_EQ(form->reMain->Text(), u"кот" + text.substr(3) + u"мо\u0301ре");
  EXPECT_EQ(form->reMain->SelStart(), static_cast<int>(form->reMain->Text().size()));
  EXPECT_EQ(user::ScrollPosition(*form->reMain), scroll);
}

// Undo and redo of the fix give back the text where the user was, the caret and the view with it.
TEST_F(MainWindow, UndoAndRedoOfAFixKeepTheCaretAndTheView) {
  String text = u"кoт\r\n";
  for (int line = 0; line < 200; ++line) text += u"строка\r\n";
  Paste(text + u"мóре");
  form->reMain->SetSelStart(static_cast<int>(text.size()) - 100);
  const int caret = form->reMain->SelStart();
  const int scroll = user::ScrollPosition(*form->reMain);
  ASSERT_GT(scroll, 0);
  user::ChooseFromContextMenu(*form->reMain, kFixMixed);
  for (const char* keys : {"Ctrl+Z", "Ctrl+Y"}) {
    user::PressKeys(*form->reMain, keys);
    EXPECT_EQ(form->reMain->SelStart(), caret) << keys;
    EXPECT_EQ(user::ScrollPosition(*form->reMain), scroll) << keys;
  }
}

TEST_F(MainWindow, ARedLetterAndTheCountTellWhatTheyAre) {
  Paste(u"Сайт нашей кoмпании и Qиwi");
  EXPECT_EQ(user::CharacterHint(*form->reMain, 12),
            u"латинская o (U+006F) в слове „кoмпании“ → „компании“");
  EXPECT_EQ(user::CharacterHint(*form->reMain, 11), u"");
  EXPECT_EQ(user::ShownCaption(*form->labMixedCount), u"Смешанных слов: 2");
}

// The count of words that mix alphabets stands on the count's line, its right edge where the
// buttons end, wherever the window's edge goes.
TEST_F(MainWindow, TheCountOfMixedWordsStandsAtTheRightOfTheCountsLine) {
  Paste(u"Сайт нашей кoмпании");
  for (const int width : {581, 781}) {
    user::ResizeWindow(*form, width, 492);
    const TBounds label = user::NativeGeometry(*form->labMixedCount);
    const TBounds button = user::NativeGeometry(*form->butHighlight);
    EXPECT_EQ(label.Left + label.Width, button.Left + button.Width) << width;
    EXPECT_EQ(label.Top, user::NativeGeometry(*form->labLatCount).Top) << width;
    EXPECT_GT(label.Left, form->labLatCount->Left() + form->labLatCount->Width()) << width;
  }
  EXPECT_EQ(user::ShownCaption(*form->labMixedCount), u"Смешанных слов: 1");
}

TEST_F(MainWindow, TheMenuBarOffersTheFileAndWordCommandsWithTheirKeys) {
  const std::vector<user::MenuItem> words = user::MenuBarItems(*form, u"Слова");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].caption, u"Следующее смешанное слово");
  EXPECT_EQ(words[0].shortcut, u"F3");
  EXPECT_EQ(words[3].caption, u"Исправить смешанные слова");
  EXPECT_EQ(words[3].shortcut, u"Ctrl+Shift+F");
  EXPECT_FALSE(words[3].enabled);  // nothing to fix in an empty editor

  Paste(u"Мой кoт");
  user::ChooseFromMenuBar(*form, u"Слова", u"Исправить смешанные слова");
  EXPECT_EQ(form->reMain->Text(), u"Мой кот");
  const std::vector<user::MenuItem> file = user::MenuBarItems(*form, u"Файл");
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(file[0].caption, u"Открыть…");
  EXPECT_EQ(file[1].shortcut, u"Ctrl+S");
}

// «Правка» runs the editor's own commands, as its context menu does.
TEST_F(MainWindow, TheEditMenuRunsTheEditorsOwnCommands) {
  Paste(u"Мой кoт");
  const std::vector<user::MenuItem> edit = user::MenuBarItems(*form, u"Правка");
  ASSERT_EQ(edit.size(), 7u);
  EXPECT_EQ(edit[5].shortcut, u"Del");
  EXPECT_FALSE(edit[3].enabled);  // nothing selected to copy
  EXPECT_TRUE(edit[6].enabled);
  user::ChooseFromMenuBar(*form, u"Правка", u"Выделить всё");
  EXPECT_EQ(form->reMain->SelLength(), 7);
  user::ChooseFromMenuBar(*form, u"Правка", u"Копировать");
  EXPECT_EQ(user::ClipboardText(), u"Мой кoт");
  user::ChooseFromMenuBar(*form, u"Правка", u"Удалить");
  EXPECT_EQ(form->reMain->Text(), u"");
  user::ChooseFromMenuBar(*form, u"Правка", u"Отменить");
  EXPECT_EQ(form->reMain->Text(), u"Мой кoт");
}

// A file in the form it came in: the encoding, the byte order mark and the line ends; the word
// fix changes its letters only, and the title tells the file and whether it has changes.
class MainWindowWithFiles : public MainWindow {
 protected:
  MainWindowWithFiles() {
    std::filesystem::create_directories(folder);
    vcl::SetDialogAnswers({[this](const String&) { return toOpen; },
                           [this](const String&, const std::filesystem::path&) { return toOpen; },
                           nullptr, nullptr});
  }
  ~MainWindowWithFiles() override {
    vcl::SetDialogAnswers({});
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path Written(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // One of its own for each test, which may run beside the others.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (std::string("lookalike-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::optional<std::filesystem::path> toOpen;
};

TEST_F(MainWindowWithFiles, OpenFixAndSaveKeepTheFilesForm) {
  struct Case {
    const char* name;
    std::string bytes;  // «Мой кoт\nи всё» with a Latin o, in the file's form
    std::string fixed;
  };
  const Case cases[] = {
      {"utf-8 LF",
       "\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBAo\xD1\x82\n\xD0\xB8 \xD0\xB2\xD1\x81\xD1\x91\n",
       "\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBA\xD0\xBE\xD1\x82\n\xD0\xB8 \xD0\xB2\xD1\x81\xD1\x91\n"},
      {"utf-8 BOM CR LF", "\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBAo\xD1\x82\r\n\xD0\xB8",
       "\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBA\xD0\xBE\xD1\x82\r\n\xD0\xB8"},
      {"windows-1251 CR LF", "\xCC\xEE\xE9 \xEAo\xF2\r\n\xE8 \xE2\xF1\xB8\r\n",
       "\xCC\xEE\xE9 \xEA\xEE\xF2\r\n\xE8 \xE2\xF1\xB8\r\n"},
      {"koi8-r LF", "\xED\xCF\xCA \xCBo\xD4\n\xC9 \xD7\xD3\xA3\n",
       "\xED\xCF\xCA \xCB\xCF\xD4\n\xC9 \xD7\xD3\xA3\n"},
      {"utf-16 LE BOM", std::string("\xFF\xFE\x1C\x04\x3E\x04\x39\x04 \0\x3A\x04o\0\x42\x04", 16),
       std::string("\xFF\xFE\x1C\x04\x3E\x04\x39\x04 \0\x3A\x04\x3E\x04\x42\x04", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toOpen = Written(std::string(c.name) + ".txt", c.bytes);
    user::ChooseFromMenuBar(*form, u"Файл", u"Открыть…");
    EXPECT_EQ(form->reMain->Text().substr(0, 7), u"Мой кoт");
    EXPECT_EQ(form->Caption(), vcl::FromUtf8(c.name) + u".txt — frmMain");
    user::ChooseFromMenuBar(*form, u"Слова", u"Исправить смешанные слова");
    EXPECT_EQ(form->Caption(), vcl::FromUtf8(c.name) + u".txt* — frmMain");
    user::ChooseFromMenuBar(*form, u"Файл", u"Сохранить");
    EXPECT_EQ(Read(*toOpen), c.fixed);
    EXPECT_EQ(form->Caption(), vcl::FromUtf8(c.name) + u".txt — frmMain");
  }
}

// The word fix may write a letter in place of a surrogate pair, or a letter and a stress mark
// in place of one letter: a document takes those back too.
TEST_F(MainWindowWithFiles, ADocumentTakesBackLettersOfOtherLengths) {
  const std::string book =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook "
      "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><body><section><p>";
  toOpen = Written("book.fb2", book + "𝐌ир и мóре</p></section></body></FictionBook>");
  String told;
  vcl::SetDialogAnswers({[this](const String&) { return toOpen; },
                         [this](const String&, const std::filesystem::path&) { return toOpen; },
                         nullptr,
                         [&told](const String&, const String& message) { told = message; }});
  user::ChooseFromMenuBar(*form, u"Файл", u"Открыть…");
  ASSERT_EQ(form->reMain->Text().substr(0, 11), u"𝐌ир и мóре");
  user::ChooseFromMenuBar(*form, u"Слова", u"Исправить смешанные слова");
  user::ChooseFromMenuBar(*form, u"Файл", u"Сохранить");
  EXPECT_EQ(Read(*toOpen), book + "Мир и мо\xCC\x81ре</p></section></body></FictionBook>");
  EXPECT_EQ(form->Caption(), u"book.fb2 — frmMain");
  EXPECT_EQ(told, u"");
}

// Only the first of the files opens; over unsaved changes the drop asks first, as «Открыть…».
TEST_F(MainWindowWithFiles, AFileDroppedOnTheEditorOpensAsFromTheMenu) {
  const std::filesystem::path first = Written("first.txt", "\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD");
  const std::filesystem::path second = Written("second.txt", "\xD0\xB4\xD0\xB2\xD0\xB0");
  user::DropFiles(*form->reMain, {first, second});
  EXPECT_EQ(form->reMain->Text(), u"один");
  EXPECT_EQ(form->Caption(), u"first.txt — frmMain");

  vcl::TSaveAnswer answer = vcl::TSaveAnswer::Cancel;
  int asked = 0;
  vcl::SetDialogAnswers({nullptr, nullptr,
                         [&](const String&) {
                           ++asked;
                           return answer;
                         },
                         nullptr});
  user::Type(*form->reMain, u"x");
  user::DropFiles(*form->reMain, {second});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form->Caption(), u"first.txt* — frmMain");
  answer = vcl::TSaveAnswer::DontSave;
  user::DropFiles(*form->reMain, {second});
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(form->reMain->Text(), u"два");
  const std::vector<user::MenuItem> file = user::MenuBarItems(*form, u"Файл");
  const auto has = [&](const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    const String caption = vcl::FromUtf8(std::string(text.begin(), text.end()));
    return std::any_of(file.begin(), file.end(), [&](const user::MenuItem& item) {
      return item.caption.find(caption) != String::npos;
    });
  };
  EXPECT_TRUE(has(first));
  EXPECT_TRUE(has(second));
}

TEST_F(MainWindowWithFiles, AFileThatIsNoTextIsRefusedAndTheEditorKeepsItsText) {
  user::ErrorBoxes boxes;
  String said;
  vcl::SetDialogAnswers({[this](const String&) { return toOpen; }, nullptr, nullptr,
                         [&](const String&, const String& message) { said = message; }});
  Paste(u"мой текст");
  toOpen = Written("picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  user::ChooseFromMenuBar(*form, u"Файл", u"Открыть…");
  EXPECT_EQ(form->reMain->Text(), u"мой текст");
  EXPECT_EQ(said, u"«picture.png»: это не текст и не документ");
  EXPECT_EQ(form->Caption(), u"frmMain");
}

}  // namespace
