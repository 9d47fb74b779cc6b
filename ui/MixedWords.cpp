/*
 * Connects the editor with the tracker of mixed words: its results become menu commands,
 * selections, marks, replacements, hints and a count. Each of these first goes through Words(),
 * which brings the tracker up to date with the editor's text, so the positions it gives fit that
 * text. Moving between words looks at the whole text, while highlighting and fixing keep to the
 * range from RangeActedOn(). Positions and lengths count UTF-16 units, so one letter may take two.
 */
#include "ui/MixedWords.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "lookalike/Alphabets.h"
#include "vcl/Beep.h"
#include "vcl/KeepAnswering.h"
#include "vcl/Text.h"

using namespace vcl;
using lookalike::Alphabet;
using lookalike::LetterChange;
using lookalike::MixedWord;

namespace {

const TShortCut kF3{kKeyF1 + 2};

String AlphabetName(char16_t letter) {
  const std::optional<Alphabet> alphabet = lookalike::AlphabetOf(letter);
  // Only the first unit of a character arrives here. For 𝐌 that is 0xD835, which has no alphabet
  // and is not invisible, so it is named as a letter of another script.
  if (!alphabet) {
    const bool invisible = lookalike::ClassOf(letter) == lookalike::CharClass::Invisible;
    return invisible ? u"невидимый знак" : u"буква другого письма";
  }
  switch (*alphabet) {
    case Alphabet::Cyrillic:
      return u"кириллическая";
    case Alphabet::Latin:
      return u"латинская";
    case Alphabet::Greek:
      return u"греческая";
  }
  return {};
}

// The character at the start of letter: a mathematical letter is a surrogate pair.
std::u16string_view CharacterAt(std::u16string_view letter) {
  const bool paired = letter.size() > 1 && letter[0] >= 0xD800 && letter[0] < 0xDC00;
  return letter.substr(0, paired ? 2 : 1);
}

// Expects one unit or a whole surrogate pair, never an empty view. 𝐌 is D835 DC0C: 0x10000 + (0x35
// << 10) + 0x0C = 0x1D40C. Shorter codes are padded to four digits, as in U+006F.
String CodePoint(std::u16string_view character) {
  char32_t c = character[0];
  if (character.size() == 2) c = 0x10000 + ((c - 0xD800) << 10) + (character[1] - 0xDC00);
  char digits[12];
  std::snprintf(digits, sizeof digits, "U+%04X", static_cast<unsigned>(c));
  return FromUtf8(digits);
}

// Built by appending: g++ 12 warns of an overlap that is not there in a chain of +.
String Quoted(std::u16string_view word) {
  String quoted = u"„";
  quoted += word;
  quoted += u"“";
  return quoted;
}

}  // namespace

// The handlers given to the editor capture this, so the object must stay at its address for as
// long as the editor may call them.
TMixedWords::TMixedWords(TRichEdit& editor, TLabel& countLabel)
    : editor_(editor), countLabel_(countLabel) {
  for (TEditorCommand& command : Commands()) editor_.AddCommand(std::move(command));
  editor_.OnCharHint = [this](int position) { return HintAt(position); };
}

std::vector<TEditorCommand> TMixedWords::Commands() {
  const auto anyWord = [this] { return Words().Count() > 0; };
  const auto anyLetter = [this] {
    // Worked out at each query, so the answer follows the current selection: with «кoт» outside
    // it, these two commands are disabled though the other two stay enabled.
    const auto [from, to] = RangeActedOn();
    return Words().AnyLetterBetween(from, to);
  };
  return {
      {u"Следующее смешанное слово", kF3, anyWord, [this](TObject*) { SelectNext(); }},
      {u"Предыдущее смешанное слово",
       {kF3.key, false, true},
       anyWord,
       [this](TObject*) { SelectPrevious(); }},
      {u"Подсветить смешанные слова",
       {'H', true, true},
       anyLetter,
       [this](TObject*) { Highlight(); }},
      {u"Исправить смешанные слова", {'F', true, true}, anyLetter, [this](TObject*) { Fix(); }},
  };
}

std::vector<TMenuItem> TMixedWords::MenuItems() {
  std::vector<TMenuItem> items;
  for (TEditorCommand& command : Commands()) {
    items.push_back(
        {command.Caption, command.ShortCut, command.Enabled, std::move(command.OnExecute), true});
  }
  return items;
}

// A command's change of a long text is a long search.
const lookalike::MixedWordTracker& TMixedWords::Words() {
  // The change tells the tracker which part of the text to search again, so it must describe the
  // same text that is passed with it.
  const EditorText::Change change = editor_.TakeTextChange();
  words_.Follow(editor_.Text(), {change.start, change.keptAtEnd}, &KeepAnswering);
  return words_;
}

void TMixedWords::SelectNext() {
  const lookalike::MixedWordTracker& words = Words();
  if (words.Count() == 0) return Beep();
  // Searching from the selection's end passes over the word just selected. With words at 4–7,
  // 11–15 and 17–21 and the first selected, the search starts at 7 and finds 11; from 21 it finds
  // none and returns Count(), which wraps to the first.
  const auto after = static_cast<std::size_t>(editor_.SelStart() + editor_.SelLength());
  const std::size_t next = words.FirstStartingFrom(after);
  Select(words[next == words.Count() ? 0 : next]);
}

void TMixedWords::SelectPrevious() {
  const lookalike::MixedWordTracker& words = Words();
  if (words.Count() == 0) return Beep();
  const auto before = static_cast<std::size_t>(editor_.SelStart());
  // The word before the first one that ends after the selection's start is the previous one. A
  // caret inside a word therefore skips that word, and index 0 wraps to the last.
  const std::size_t next = words.FirstEndingAfter(before);
  Select(words[next == 0 ? words.Count() - 1 : next - 1]);
}

void TMixedWords::Select(const MixedWord& word) {
  editor_.SetSelStart(static_cast<int>(word.start));
  editor_.SetSelLength(static_cast<int>(word.length));
}

void TMixedWords::Highlight() {
  const auto [from, to] = RangeActedOn();
  std::vector<TTextRange> marks;
  for (const lookalike::TrackedLetter& letter : LettersActedOn()) {
    const auto position = static_cast<int>(letter.position);
    marks.push_back({position, position + static_cast<int>(letter.length)});
  }
  // Called even when there are no letters, which clears old marks from the range.
  editor_.SetMarks({static_cast<int>(from), static_cast<int>(to)}, marks);
}

// The undecided letters are found in the text as it is after the letters before them changed.
void TMixedWords::Fix() {
  const auto [from, to] = RangeActedOn();
  std::vector<TCharReplacement> replacements;
  std::vector<TTextRange> undecided;
  // How far the replacements so far have shifted the text after them; it relies on the letters
  // coming in order. In «𝐌осква и Q𝐌и» the first letter shrinks from two units to one, so growth
  // is -1 and the mark for Q moves from 10 to 9.
  int growth = 0;
  for (const lookalike::TrackedLetter& letter : LettersActedOn()) {
    const auto position = static_cast<int>(letter.position);
    const auto length = static_cast<int>(letter.length);
    const String replacement(letter.replacement);
    if (!letter.decided) {
      undecided.push_back({position + growth, position + growth + length});
    } else if (!replacement.empty()) {
      // Positions here stay those of the text before any replacement, as all of them are handed
      // over in one call.
      replacements.push_back({position, replacement, length});
      growth += static_cast<int>(replacement.size()) - length;
    }
  }
  if (replacements.empty() && undecided.empty()) return;
  if (!replacements.empty()) editor_.ReplaceChars(replacements);
  // The range was taken before the replacements, so its end moves by the total growth.
  editor_.SetMarks({static_cast<int>(from), static_cast<int>(to) + growth}, undecided);
}

void TMixedWords::ShowCount() {
  countLabel_.SetCaption(u"Смешанных слов: " + IntToStr(static_cast<long long>(Words().Count())));
}

std::pair<std::size_t, std::size_t> TMixedWords::RangeActedOn() const {
  const auto start = static_cast<std::size_t>(editor_.SelStart());
  const auto length = static_cast<std::size_t>(editor_.SelLength());
  if (length > 0) return {start, start + length};
  return {0, editor_.Text().size()};
}

std::vector<lookalike::TrackedLetter> TMixedWords::LettersActedOn() {
  const auto [from, to] = RangeActedOn();
  return Words().LettersBetween(from, to);
}

// «латинская o (U+006F) в слове „кoмпании“ → „компании“»
String TMixedWords::HintAt(int position) {
  const auto at = static_cast<std::size_t>(position);
  const std::vector<MixedWord> words = Words().WordsBetween(at, at + 1);
  if (words.empty()) return {};
  const MixedWord& word = words.front();
  // Only a letter listed for change or as foreign gets a hint: in «кoт» the Latin o does, the к
  // does not.
  const auto letter =
      std::find_if(word.letters.begin(), word.letters.end(),
                   [&](const LetterChange& change) { return change.position == at; });
  if (letter == word.letters.end()) return {};
  const std::u16string_view text = editor_.Text();
  const std::u16string_view c = CharacterAt(text.substr(at));
  String hint = AlphabetName(c[0]);
  hint += u' ';
  hint += c;
  hint += u" (" + CodePoint(c) + u") в слове ";
  hint += Quoted(text.substr(word.start, word.length));
  if (!word.Decided()) return hint + u": алфавит слова не определить";
  return hint + u" → " + Quoted(lookalike::FixedWord(text, word));
}
