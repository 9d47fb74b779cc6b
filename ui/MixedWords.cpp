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

std::size_t End(const MixedWord& word) { return word.start + word.length; }

String AlphabetName(char16_t letter) {
  const std::optional<Alphabet> alphabet = lookalike::AlphabetOf(letter);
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

// The letter at a position, both halves of a surrogate pair.
TTextRange LetterAt(std::u16string_view text, int position) {
  const auto size = CharacterAt(text.substr(static_cast<std::size_t>(position))).size();
  return {position, position + static_cast<int>(size)};
}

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

TMixedWords::TMixedWords(TRichEdit& editor, TLabel& countLabel)
    : editor_(editor), countLabel_(countLabel) {
  for (TEditorCommand& command : Commands()) editor_.AddCommand(std::move(command));
  editor_.OnCharHint = [this](int position) { return HintAt(position); };
}

std::vector<TEditorCommand> TMixedWords::Commands() {
  const auto anyWord = [this] { return !Words().empty(); };
  const auto anyLetter = [this] { return !LettersActedOn().empty(); };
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
const std::vector<MixedWord>& TMixedWords::Words() {
  const EditorText::Change change = editor_.TakeTextChange();
  return words_.Follow(editor_.Text(), {change.start, change.keptAtEnd}, &KeepAnswering);
}

void TMixedWords::SelectNext() {
  const std::vector<MixedWord>& words = Words();
  if (words.empty()) return Beep();
  const auto after = static_cast<std::size_t>(editor_.SelStart() + editor_.SelLength());
  const auto next = std::partition_point(words.begin(), words.end(),
                                         [&](const MixedWord& word) { return word.start < after; });
  Select(next == words.end() ? words.front() : *next);
}

void TMixedWords::SelectPrevious() {
  const std::vector<MixedWord>& words = Words();
  if (words.empty()) return Beep();
  const auto before = static_cast<std::size_t>(editor_.SelStart());
  const auto next = std::partition_point(
      words.begin(), words.end(), [&](const MixedWord& word) { return End(word) <= before; });
  Select(next == words.begin() ? words.back() : *std::prev(next));
}

void TMixedWords::Select(const MixedWord& word) {
  editor_.SetSelStart(static_cast<int>(word.start));
  editor_.SetSelLength(static_cast<int>(word.length));
}

void TMixedWords::Highlight() {
  const auto [from, to] = RangeActedOn();
  std::vector<TTextRange> marks;
  for (const Letter& letter : LettersActedOn()) {
    marks.push_back(LetterAt(editor_.Text(), static_cast<int>(letter.change->position)));
  }
  editor_.SetMarks({from, to}, marks);
}

// The undecided letters are found in the text as it is after the letters before them changed.
void TMixedWords::Fix() {
  const auto [from, to] = RangeActedOn();
  std::vector<TCharReplacement> replacements;
  std::vector<int> undecided;
  int growth = 0;
  for (const Letter& letter : LettersActedOn()) {
    const auto position = static_cast<int>(letter.change->position);
    const String& replacement = letter.change->replacement;
    if (!letter.word->Decided()) {
      undecided.push_back(position + growth);
    } else if (!replacement.empty()) {
      replacements.push_back({position, replacement});
      growth += static_cast<int>(replacement.size()) - 1;
    }
  }
  if (replacements.empty() && undecided.empty()) return;
  if (!replacements.empty()) editor_.ReplaceChars(replacements);
  std::vector<TTextRange> marks;
  for (const int position : undecided) marks.push_back(LetterAt(editor_.Text(), position));
  editor_.SetMarks({from, to + growth}, marks);
}

void TMixedWords::ShowCount() {
  countLabel_.SetCaption(u"Смешанных слов: " + IntToStr(static_cast<long long>(Words().size())));
}

std::pair<int, int> TMixedWords::RangeActedOn() const {
  const int start = editor_.SelStart();
  const int length = editor_.SelLength();
  if (length > 0) return {start, start + length};
  return {0, static_cast<int>(editor_.Text().size())};
}

std::vector<TMixedWords::Letter> TMixedWords::LettersActedOn() {
  const std::vector<MixedWord>& words = Words();
  const auto [from, to] = RangeActedOn();
  std::vector<Letter> letters;
  // Clang 14 (the fuzz build's) cannot capture a structured binding.
  const auto start = static_cast<std::size_t>(from);
  auto word = std::partition_point(words.begin(), words.end(),
                                   [start](const MixedWord& w) { return End(w) <= start; });
  for (; word != words.end() && word->start < static_cast<std::size_t>(to); ++word) {
    for (const LetterChange& change : word->letters) {
      const auto position = static_cast<int>(change.position);
      if (position >= from && position < to) letters.push_back({&*word, &change});
    }
  }
  return letters;
}

// «латинская o (U+006F) в слове „кoмпании“ → „компании“»
String TMixedWords::HintAt(int position) {
  const std::vector<MixedWord>& words = Words();
  const auto at = static_cast<std::size_t>(position);
  const auto word = std::partition_point(words.begin(), words.end(),
                                         [&](const MixedWord& w) { return End(w) <= at; });
  if (word == words.end() || word->start > at) return {};
  const auto letter =
      std::find_if(word->letters.begin(), word->letters.end(),
                   [&](const LetterChange& change) { return change.position == at; });
  if (letter == word->letters.end()) return {};
  const std::u16string_view text = editor_.Text();
  const std::u16string_view c = CharacterAt(text.substr(at));
  String hint = AlphabetName(c[0]);
  hint += u' ';
  hint += c;
  hint += u" (" + CodePoint(c) + u") в слове ";
  hint += Quoted(text.substr(word->start, word->length));
  if (!word->Decided()) return hint + u": алфавит слова не определить";
  return hint + u" → " + Quoted(lookalike::FixedWord(text, *word));
}
