// The editor's commands for words that mix alphabets, on the backend without a toolkit: which
// letters, which words, the selection, and what the user is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lookalike/Words.h"
#include "ui/FakeMainWindow.h"

namespace {

using vcl::String;
namespace fake = vcl::fake;

// Text positions: «кoт» 4–7 (Latin o at 5), «Qиwi» 11–15, «мóре» 17–21 (ó at 18); the line
// break is one content position.
const String kText = u"Мой кoт\r\nи Qиwi, мóре.";

enum Command { kNext, kPrevious, kHighlight, kFix };

class MixedWordCommands : public FakeMainWindow {
 protected:
  void Choose(Command command) { Editor().events.CommandChosen(command); }
  bool Enabled(Command command) { return Editor().events.CommandEnabled(command); }
  void Select(int start, int length) {
    form->reMain->SetSelStart(start);
    form->reMain->SetSelLength(length);
  }
  std::pair<int, int> Selection() { return {form->reMain->SelStart(), form->reMain->SelLength()}; }
  String HintAt(int textPosition) {
    return Editor().events.HintAt(textPosition - (textPosition > 8 ? 1 : 0));
  }

  bool MarkedAt(std::size_t position) {
    const auto at = static_cast<int>(position);
    return std::any_of(
        Editor().marks.begin(), Editor().marks.end(),
        [at](const vcl::native::Range& mark) { return mark.start <= at && at < mark.end; });
  }

  // The text with each marked character in brackets.
  String Marked() {
    String marked;
    for (std::size_t i = 0; i < Editor().content.size(); ++i) {
      const char16_t c = Editor().content[i];
      const String shown = c == u'\r' ? String(u"\r\n") : String(1, c);
      marked += MarkedAt(i) ? u"[" + shown + u"]" : shown;
    }
    return marked;
  }
};

TEST_F(MixedWordCommands, TheMenuOffersThemWithTheirKeys) {
  const std::vector<vcl::native::MenuCommand>& commands = Editor().commands;
  ASSERT_EQ(commands.size(), 4u);
  const std::pair<String, String> expected[] = {
      {u"Следующее смешанное слово", u"F3"},
      {u"Предыдущее смешанное слово", u"Shift+F3"},
      {u"Подсветить смешанные слова", u"Ctrl+Shift+H"},
      {u"Исправить смешанные слова", u"Ctrl+Shift+F"},
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].caption, expected[i].first);
    EXPECT_EQ(vcl::ShortCutToText(commands[i].shortcut), expected[i].second);
  }
}

TEST_F(MixedWordCommands, EachIsEnabledWhereItWouldDoSomething) {
  Editor().Type(u"Windows и кошка");
  for (Command command : {kNext, kPrevious, kHighlight, kFix}) EXPECT_FALSE(Enabled(command));
  Editor().Type(u" и кoт");
  for (Command command : {kNext, kPrevious, kHighlight, kFix}) EXPECT_TRUE(Enabled(command));
  Select(0, 7);
  EXPECT_TRUE(Enabled(kNext));
  EXPECT_FALSE(Enabled(kHighlight));
  EXPECT_FALSE(Enabled(kFix));
}

TEST_F(MixedWordCommands, NextAndPreviousWrapAroundOnceAndBeepWhenThereIsNone) {
  Editor().Type(kText);
  Select(0, 0);
  const std::pair<int, int> forward[] = {{4, 3}, {11, 4}, {17, 4}, {4, 3}};
  for (const auto& word : forward) {
    Choose(kNext);
    EXPECT_EQ(Selection(), word);
  }
  const std::pair<int, int> backward[] = {{17, 4}, {11, 4}, {4, 3}};
  for (const auto& word : backward) {
    Choose(kPrevious);
    EXPECT_EQ(Selection(), word);
  }

  form->reMain->SetText(u"Мой кот");
  Select(2, 1);
  const int beeps = fake::Beeps();
  Choose(kNext);
  Choose(kPrevious);
  EXPECT_EQ(fake::Beeps(), beeps + 2);
  EXPECT_EQ(Selection(), std::make_pair(2, 1));
}

// Marks go exactly on the letters the fix would change and on the foreign letters of the word
// it cannot decide; the colours of the Latin highlight before it stay, and no edit is made.
TEST_F(MixedWordCommands, HighlightMarksTheLettersTheFixWouldChangeAndChangesNoColour) {
  Editor().Type(u"Windows: " + kText);
  form->butHighlight->OnClick(form->butHighlight);
  const std::vector<vcl::TColor> colours = Editor().colours;
  const std::size_t colourSteps = Editor().colourSteps.size();
  Select(3, 0);
  Choose(kHighlight);
  EXPECT_EQ(Marked(), u"Windows: Мой к[o]т\r\nи [Q]и[w][i], м[ó]ре.");
  EXPECT_EQ(Selection(), std::make_pair(3, 0));
  EXPECT_EQ(Editor().colours, colours);
  EXPECT_EQ(Editor().colourSteps.size(), colourSteps);
}

// The stressed vowel grows by its accent before the caret and before the undecided word's
// letters; the marks stay only there; no colour changes; the count follows; one step.
TEST_F(MixedWordCommands, FixRewritesTheDecidedWordsInPlaceAndMarksTheUndecidedOne) {
  Editor().Type(u"мóре кoт " + kText);
  Choose(kHighlight);
  Select(7, 0);  // before the т of «кoт»
  Choose(kFix);
  EXPECT_EQ(form->reMain->Text(), u"мо\u0301ре кот Мой кот\r\nи Qиwi, мо\u0301ре.");
  EXPECT_EQ(Marked(), u"мо\u0301ре кот Мой кот\r\nи [Q]и[w][i], мо\u0301ре.");
  EXPECT_EQ(Editor().colours, std::vector<vcl::TColor>(Editor().content.size(), vcl::clWindowText));
  EXPECT_EQ(Selection(), std::make_pair(8, 0));
  EXPECT_EQ(Editor().replaceSteps, 1);
  EXPECT_EQ(form->labLatCount->Caption(), u"Количество латинских букв в тексте: 3");
  EXPECT_EQ(form->labMixedCount->Caption(), u"Смешанных слов: 1");
}

// A mathematical letter is two units of the text, both marked, and the one letter that replaces
// it; the text after it, the caret and the undecided word's marks with it, move back by one.
TEST_F(MixedWordCommands, AMathematicalLetterIsMarkedAndFixedWhole) {
  Editor().Type(u"𝐌осква и Q𝐌и, кoт");
  Choose(kHighlight);
  EXPECT_EQ(Marked(), u"[\xD835][\xDC0C]осква и [Q][\xD835][\xDC0C]и, к[o]т");
  Select(19, 0);  // before the т of «кoт»
  Choose(kFix);
  EXPECT_EQ(form->reMain->Text(), u"Москва и Q𝐌и, кот");
  EXPECT_EQ(Marked(), u"Москва и [Q][\xD835][\xDC0C]и, кот");
  EXPECT_EQ(Selection(), std::make_pair(18, 0));
  EXPECT_EQ(Editor().replaceSteps, 1);
}

TEST_F(MixedWordCommands, WithASelectionTheyActOnItOnly) {
  Editor().Type(kText);
  Select(0, 7);  // «Мой кoт»
  Choose(kFix);
  EXPECT_EQ(form->reMain->Text(), u"Мой кот\r\nи Qиwi, мóре.");
  EXPECT_EQ(Selection(), std::make_pair(0, 7));

  Select(16, 3);  // « мó»
  Choose(kHighlight);
  EXPECT_EQ(Marked(), u"Мой кот\r\nи Qиwi, м[ó]ре.");
  Select(0, 0);
  Choose(kHighlight);
  Select(9, 6);  // «и Qиwi»
  Choose(kFix);
  EXPECT_EQ(Marked(), u"Мой кот\r\nи [Q]и[w][i], м[ó]ре.") << "marks outside the selection stay";
}

// A mark is the editor's drawing: typing before it moves it, typing over its letter takes it.
TEST_F(MixedWordCommands, MarksFollowTheUsersEdits) {
  Editor().Type(kText);
  Choose(kHighlight);
  Editor().SetSelection(0, 0);
  Editor().Type(u"Да. ");
  EXPECT_EQ(Marked(), u"Да. Мой к[o]т\r\nи [Q]и[w][i], м[ó]ре.");
  Editor().SetSelection(9, 10);
  Editor().Type(u"о");
  EXPECT_EQ(Marked(), u"Да. Мой кот\r\nи [Q]и[w][i], м[ó]ре.");
}

TEST_F(MixedWordCommands, ARedLetterTellsWhatItIsAndTheLabelHowManyWords) {
  Editor().Type(kText);
  EXPECT_EQ(HintAt(5), u"латинская o (U+006F) в слове „кoт“ → „кот“");
  EXPECT_EQ(HintAt(18), u"латинская ó (U+00F3) в слове „мóре“ → „мо\u0301ре“");
  EXPECT_EQ(HintAt(11), u"латинская Q (U+0051) в слове „Qиwi“: алфавит слова не определить");
  EXPECT_EQ(HintAt(4), u"");
  EXPECT_EQ(HintAt(0), u"");
  EXPECT_EQ(form->labMixedCount->Caption(), u"Смешанных слов: 3");
}

TEST_F(MixedWordCommands, AHintNamesLettersOfOtherScriptsAndZeroWidthCharacters) {
  Editor().Type(u"кօт 𝐌осква при\u200Bвет");
  const auto hint = [this](int position) { return Editor().events.HintAt(position); };
  EXPECT_EQ(hint(1), u"буква другого письма օ (U+0585) в слове „кօт“ → „кот“");
  EXPECT_EQ(hint(4), u"буква другого письма 𝐌 (U+1D40C) в слове „𝐌осква“ → „Москва“");
  EXPECT_EQ(hint(15),
            u"невидимый знак \u200B (U+200B) в слове „при\u200Bвет“: алфавит слова не "
            u"определить");
}

// The words are found again only in the lines an edit touched: after any edits, the highlight
// marks what finding them in the whole text would.
TEST_F(MixedWordCommands, AfterEditsAnywhereTheWordsAreThoseOfTheWholeText) {
  const String pieces[] = {u"кoт", u"Qиwi", u" ", u"\r\n", u"мóре", u"a", u"с", u"и", u"\r", u""};
  std::mt19937 random(18);
  for (int edit = 0; edit < 400; ++edit) {
    const auto length = static_cast<int>(Editor().content.size());
    const int start = std::uniform_int_distribution<int>(0, length)(random);
    const int end = std::min(length, start + std::uniform_int_distribution<int>(0, 3)(random));
    Editor().SetSelection(start, end);
    Editor().Type(pieces[std::uniform_int_distribution<std::size_t>(0, 9)(random)]);
    Editor().SetSelection(0, 0);
    Choose(kHighlight);

    const String text = form->reMain->Text();
    std::string expected(text.size(), '.');
    for (const lookalike::MixedWord& word : lookalike::FindMixedWords(text)) {
      for (const lookalike::LetterChange& letter : word.letters) expected[letter.position] = 'r';
    }
    std::string marked;
    for (std::size_t i = 0; i < Editor().content.size(); ++i) {
      marked += Editor().content[i] == u'\r' ? ".." : (MarkedAt(i) ? "r" : ".");
    }
    ASSERT_EQ(marked, expected) << "after edit " << edit;
  }
}

}  // namespace
