#include "lookalike/Context.h"

#include "lookalike/Alphabets.h"

#include <algorithm>
#include <array>
#include <string>

namespace lookalike {
namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x2009 || c == 0x202F;
}

bool IsIn(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

bool AllIn(std::u16string_view text, std::u16string_view set) {
  return std::all_of(text.begin(), text.end(), [set](char16_t c) { return IsIn(c, set); });
}

bool OnlySpaces(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsSpace);
}

std::u16string_view TrimmedSpaces(std::u16string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

char16_t Lowered(char16_t c) {
  if (c >= u'А' && c <= u'Я') return static_cast<char16_t>(c + (u'а' - u'А'));
  return c == u'Ё' ? u'ё' : c;
}

// The Russian word in small letters, its look-alikes as the fix writes them: the rules must
// read «дрУгOм» as they will read it fixed, or a second fix would change more.
std::u16string Lowered(std::u16string_view word) {
  std::u16string lowered;
  for (const char16_t c : word) {
    const std::u16string_view russian = AlphabetOf(c) == Alphabet::Cyrillic
                                            ? std::u16string_view()
                                            : LookalikeIn(Alphabet::Cyrillic, c);
    if (russian.empty()) {
      lowered += Lowered(c);
    } else {
      for (const char16_t r : russian) lowered += Lowered(r);
    }
  }
  return lowered;
}

bool EndsWith(std::u16string_view word, std::u16string_view ending) {
  return word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending;
}

template <std::size_t N>
bool EndsWithAny(std::u16string_view word, const std::array<std::u16string_view, N>& endings) {
  return std::any_of(endings.begin(), endings.end(),
                     [word](std::u16string_view ending) { return EndsWith(word, ending); });
}

template <std::size_t N>
bool IsAny(std::u16string_view word, const std::array<std::u16string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Words that no one-letter word stands before: conjunctions, particles, prepositions, the verbs
// of being and the short forms of comparing («c равна нулю», «y равно»).
constexpr std::array<std::u16string_view, 44> kFunctionWords = {
    u"и",    u"или",   u"а",     u"но",  u"да",    u"же",    u"ли",    u"не",   u"ни",
    u"бы",   u"что",   u"как",   u"в",   u"во",    u"на",    u"с",     u"со",   u"к",
    u"ко",   u"о",     u"об",    u"у",   u"по",    u"за",    u"из",    u"от",   u"до",
    u"для",  u"при",   u"без",   u"под", u"над",   u"про",   u"это",   u"есть", u"нет",
    u"если", u"чтобы", u"когда", u"где", u"равно", u"равен", u"равна", u"равны"};

// Endings of verbs and of short adjectives and participles: a word that ends so is no object of
// a preposition («c имеет», «B наследует», «y задана»). Some nouns end so too; they are given up.
constexpr std::array<std::u16string_view, 21> kVerbEndings = {
    u"ть",  u"ться", u"тся", u"ет", u"ёт", u"ит", u"ут", u"ют", u"ат", u"ят", u"ешь",
    u"ёшь", u"ишь",  u"ал",  u"ял", u"ил", u"ел", u"ен", u"ан", u"ла", u"ло"};

// A short adjective or participle in -на, -но, -ны («задана», «должны»); not after и, о, у, ы or
// ю, which nouns end in («мужчины», «закона», «луна»).
bool IsShortForm(std::u16string_view word) {
  if (word.size() < 3 || word[word.size() - 2] != u'н' || !IsIn(word.back(), u"аоы")) return false;
  return !IsIn(word[word.size() - 3], u"иоуыю");
}

// The endings of the cases each preposition governs: с the instrumental and genitive, у the
// genitive (the plural's -ин of «у женщин» among them), о the prepositional and accusative, к the
// dative; the pronouns that are the ending alone («с его», «с их»). в governs the accusative,
// which for things is any form, so it takes every word that is no verb.
constexpr std::array<std::u16string_view, 27> kAfterS = {
    u"ом", u"ем", u"ём", u"ой",  u"ей",  u"ою", u"ею", u"ами", u"ями",
    u"ью", u"ым", u"им", u"ыми", u"ими", u"а",  u"я",  u"ы",   u"и",
    u"ов", u"ев", u"ёв", u"ого", u"его", u"их", u"ых", u"ех",  u"ьи"};
constexpr std::array<std::u16string_view, 19> kAfterU = {
    u"а",  u"я",  u"ы",  u"и",  u"ов", u"ев",  u"ёв",  u"ей",  u"ого", u"его",
    u"их", u"ых", u"ех", u"ой", u"ин", u"нас", u"вас", u"неё", u"нее"};
constexpr std::array<std::u16string_view, 16> kAfterO = {u"е",  u"и",  u"ах",  u"ях", u"ом", u"ем",
                                                         u"ём", u"ой", u"ей",  u"ых", u"их", u"ех",
                                                         u"у",  u"ю",  u"нас", u"вас"};
constexpr std::array<std::u16string_view, 12> kAfterK = {
    u"у", u"ю", u"е", u"и", u"ам", u"ям", u"ому", u"ему", u"ой", u"ей", u"ым", u"им"};

bool FitsCase(char16_t preposition, std::u16string_view word) {
  switch (preposition) {
    case u'с':
      return EndsWithAny(word, kAfterS) || IsAny(word, kAfterS);
    case u'у':
      return EndsWithAny(word, kAfterU) || IsAny(word, kAfterU);
    case u'о':
      return EndsWithAny(word, kAfterO) || IsAny(word, kAfterO);
    case u'к':
      return EndsWithAny(word, kAfterK);
    default:
      return true;
  }
}

// The line without its `code spans`, which InCode answers for.
std::u16string WithoutCodeSpans(std::u16string_view line) {
  std::u16string prose;
  bool inSpan = false;
  for (const char16_t c : line) {
    if (c == u'`') {
      inSpan = !inSpan;
    } else if (!inSpan) {
      prose += c;
    }
  }
  return prose;
}

// A line that reads as code: nothing on it is guessed. A formula («E = mc2») is no code.
bool ReadsAsCode(std::u16string_view line) {
  constexpr std::array<std::u16string_view, 14> kMarks = {u"{",   u"}",  u"==", u"->", u"::",
                                                          u"&&",  u"||", u"/*", u"*/", u"#include",
                                                          u"();", u"$(", u"</", u"/>"};
  const std::u16string prose = WithoutCodeSpans(line);
  return std::any_of(kMarks.begin(), kMarks.end(), [&prose](std::u16string_view mark) {
    return prose.find(mark) != std::u16string::npos;
  });
}

// Conjunctions that no other conjunction stands before: «а и» is no Russian.
constexpr std::array<std::u16string_view, 5> kConjunctions = {u"и", u"или", u"а", u"но", u"либо"};

bool IsLatinLetter(char16_t c) { return AlphabetOf(c) == Alphabet::Latin; }

bool IsCapital(char16_t c) { return (c >= u'А' && c <= u'Я') || (c >= u'A' && c <= u'Z'); }

// A capital as the fix writes it: a Greek or fullwidth one as its Cyrillic or Latin look-alike, so
// that a second fix reads «ΡР» as the first left it, «РР».
bool IsCapitalAsFixed(char16_t c) {
  if (IsCapital(c)) return true;
  const std::u16string_view cyrillic = LookalikeIn(Alphabet::Cyrillic, c);
  const std::u16string_view latin = LookalikeIn(Alphabet::Latin, c);
  return (!cyrillic.empty() && IsCapital(cyrillic[0])) || (!latin.empty() && IsCapital(latin[0]));
}

bool AllCapitals(std::u16string_view word) {
  return word.size() > 1 && std::all_of(word.begin(), word.end(), IsCapitalAsFixed);
}

}  // namespace

LineContext::LineContext(std::u16string_view text, std::size_t begin, std::size_t end,
                         const std::vector<WordOfLine>& words, bool inCodeBlock)
    : text_(text),
      begin_(begin),
      end_(end),
      words_(words),
      codeLine_(inCodeBlock || ReadsAsCode(text.substr(begin, end - begin))) {}

std::u16string_view LineContext::Gap(std::size_t w) const {
  const std::size_t from = w == 0 ? begin_ : words_[w - 1].end;
  const std::size_t to = w < words_.size() ? words_[w].start : end_;
  return text_.substr(from, to - from);
}

std::u16string_view LineContext::Word(std::size_t w) const {
  return text_.substr(words_[w].start, words_[w].end - words_[w].start);
}

bool LineContext::IsRussian(std::size_t w) const {
  return w < words_.size() && words_[w].alphabet == Alphabet::Cyrillic;
}

// What may open a sentence: quotes and dashes, the hyphen of a dialogue («- Y нас»).
constexpr std::u16string_view kOpening = u" \t\u00A0«„“—–-";

// Whether the gap, after a word, ends its sentence: «.», «!», «?» or «…», after closing quotes
// or brackets before them, then spaces and what may open the next.
bool EndsSentence(std::u16string_view gap) {
  if (gap.empty() || !IsSpace(gap.back())) return false;
  std::u16string_view marks = TrimmedSpaces(gap);
  while (!marks.empty() && IsIn(marks.back(), kOpening))
    marks = TrimmedSpaces(marks.substr(0, marks.size() - 1));
  while (!marks.empty() && IsIn(marks.front(), u")»\"”’'")) marks.remove_prefix(1);
  return !marks.empty() && AllIn(marks, u".!?…");
}

// At the line's start, or after the end of a sentence, which may end in a name, path or number
// («Вот. A потом», «в /usr/share/man. B некоторых»). Not after a letter alone, an initial
// («А. C.») or a label («пункт b. C»), but for a small Russian one («и я. A теперь»), nor after
// a symbol («ESC ( ! A»).
bool LineContext::StartsSentence(std::size_t w) const {
  const std::u16string_view gap = Gap(w);
  if (w == 0) return AllIn(gap, kOpening);
  const std::u16string_view before = Word(w - 1);
  const bool word =
      before.size() > 1 || !AlphabetOf(before[0]) || (IsRussian(w - 1) && !IsCapital(before[0]));
  return word && EndsSentence(gap);
}

// Whether word w is in a list of one-letter Latin words, which name things: next to another
// with commas between («a, b»), or with a conjunction («x и y», «между a и c»). A letter
// further off, or of a formula («°C», «O(n)»), is no list.
bool LineContext::AmongLetters(std::size_t w) const {
  const auto isLetter = [this](std::size_t i) {
    return i < words_.size() && Word(i).size() == 1 && IsLatinLetter(Word(i)[0]);
  };
  const auto listed = [](std::u16string_view gap) { return AllIn(gap, u" \t\u00A0,;"); };
  for (const std::size_t i : {w - 1, w + 1}) {  // w - 1 wraps round for the first word
    if (isLetter(i) && listed(Gap(std::max(i, w)))) return true;
  }
  for (const std::size_t i : {w - 2, w + 2}) {
    if (!isLetter(i)) continue;
    const std::size_t between = std::min(i, w) + 1;
    if (IsAny(Lowered(Word(between)), kConjunctions) && listed(Gap(between)) &&
        listed(Gap(between + 1))) {
      return true;
    }
  }
  return false;
}

bool LineContext::Governs(char16_t preposition, std::size_t w) const {
  const std::u16string_view word = Word(w);
  if (words_[w].alphabet == Alphabet::Latin) {
    // A name after a preposition: «B Debian», «c MCL_FUTURE», its first letter as fixed.
    const std::u16string_view first = AlphabetOf(word[0]) == Alphabet::Latin
                                          ? word.substr(0, 1)
                                          : LookalikeIn(Alphabet::Latin, word[0]);
    return word.size() > 1 && !first.empty() && IsCapital(first[0]);
  }
  if (!IsRussian(w)) return false;
  const std::u16string lowered = Lowered(word);
  if (IsAny(lowered, kFunctionWords) || EndsWithAny(lowered, kVerbEndings) ||
      IsShortForm(lowered)) {
    return false;
  }
  return FitsCase(preposition, lowered);
}

// Closing quotes and brackets, which may stand between a word and what follows it.
constexpr std::u16string_view kClosing = u")»\"”’'";

// After a comma, a semicolon or a dash, closing quotes or a sentence's mark before it: «дом, a
// потом», «exit(3), a также», «делать?", a тот».
bool LineContext::AfterComma(std::size_t w) const {
  const std::u16string_view gap = Gap(w);
  if (w == 0 || gap.empty() || !IsSpace(gap.back())) return false;
  std::u16string_view before = TrimmedSpaces(gap);
  while (!before.empty() && (IsIn(before.front(), kClosing) || IsIn(before.front(), u"!?"))) {
    before.remove_prefix(1);
  }
  return !before.empty() && AllIn(before, u",;—–-");
}

// Where a word in small letters goes on with a sentence begun before it: at a line's start (the
// sentence began on the line before), after an ellipsis («перо... o камень»), after a name or
// number («ASCII c шестнадцатеричным», «(dialup) c изменяющимися»).
bool LineContext::GoesOnWithSentence(std::size_t w) const {
  const std::u16string_view gap = Gap(w);
  if (w == 0) return AllIn(gap, kOpening);
  if (gap.empty() || !IsSpace(gap.back())) return false;
  const std::u16string_view marks = TrimmedSpaces(gap);
  if (marks == u"..." || marks == u"…") return true;
  return Word(w - 1).size() > 1 && AllIn(marks, kClosing);
}

// After words in capitals, or after a letter quoted among them: «ЗАГЛАВНАЯ БУКВА «G» C СЕДИЛЬЮ».
bool LineContext::AfterCapitals(std::size_t w) const {
  if (w == 0) return false;
  const auto capitals = [this](std::size_t i) { return IsRussian(i) && AllCapitals(Word(i)); };
  if (OnlySpaces(Gap(w))) return capitals(w - 1);
  const std::u16string_view closing = TrimmedSpaces(Gap(w));
  const std::u16string_view opening = TrimmedSpaces(Gap(w - 1));
  return w >= 2 && IsSpace(Gap(w).back()) && closing.size() == 1 && opening.size() == 1 &&
         IsIn(closing[0], u"»\"”") && IsIn(opening[0], u"«\"“") && capitals(w - 2);
}

// Whether word w is a verb, a short adjective, a word of comparing or being or a preposition,
// which a variable «a» at a line's start stands before as well as the conjunction («a равно»,
// «a больше нуля», «a в квадрате»).
bool LineContext::IsPredicate(std::size_t w) const {
  constexpr std::array<std::u16string_view, 32> kAfterVariables = {
      u"равно",  u"равна",  u"равен", u"равны", u"есть", u"это", u"не",  u"тоже",
      u"больше", u"меньше", u"в",     u"во",    u"на",   u"с",   u"со",  u"к",
      u"ко",     u"о",      u"об",    u"у",     u"по",   u"за",  u"из",  u"от",
      u"до",     u"для",    u"при",   u"без",   u"под",  u"над", u"про", u"или"};
  const std::u16string lowered = Lowered(Word(w));
  return IsAny(lowered, kAfterVariables) || EndsWithAny(lowered, kVerbEndings) ||
         IsShortForm(lowered);
}

bool LineContext::IsRussianOneLetterWord(std::size_t w, char16_t reading) const {
  const std::size_t next = w + 1;
  if (InCode(w) || next >= words_.size() || AmongLetters(w)) return false;
  const bool capital = IsCapital(reading);
  const char16_t lowered = Lowered(reading);
  const std::u16string_view after = Gap(next);
  if (lowered == u'а') {
    // The conjunction may stand before a comma: «a, напротив,».
    const bool clean = OnlySpaces(after) || (TrimmedSpaces(after) == u"," && IsSpace(after.back()));
    if (!clean || !IsRussian(next) || IsAny(Lowered(Word(next)), kConjunctions)) return false;
    if (capital) return StartsSentence(w);
    // In small letters at a line's start, it goes on with the sentence of the line before.
    return AfterComma(w) || (w == 0 && AllIn(Gap(w), kOpening) && !IsPredicate(next));
  }
  if (!OnlySpaces(after)) return false;
  // A capital inside a sentence stands for a preposition only among words in capitals.
  const bool placed =
      capital ? StartsSentence(w) || (AfterCapitals(w) && AllCapitals(Word(next)))
              : AfterComma(w) || (OnlySpaces(Gap(w)) && IsRussian(w - 1)) || GoesOnWithSentence(w);
  return placed && GovernsWithin(lowered, next);
}

// Before the word it governs, or before a word of degree and then that one: «c более высоким».
bool LineContext::GovernsWithin(char16_t preposition, std::size_t w) const {
  constexpr std::array<std::u16string_view, 7> kDegree = {u"более", u"менее", u"очень", u"уже",
                                                          u"самым", u"ещё",   u"еще"};
  if (Governs(preposition, w)) return true;
  return IsRussian(w) && IsAny(Lowered(Word(w)), kDegree) && w + 1 < words_.size() &&
         OnlySpaces(Gap(w + 1)) && Governs(preposition, w + 1);
}

bool LineContext::IsRussianWordTypedInLatin(std::size_t w) const {
  if (InCode(w)) return false;
  const std::u16string_view before = Gap(w);
  const std::u16string_view after = Gap(w + 1);
  const bool cleanBefore =
      w == 0 ? AllIn(before, kOpening) : !before.empty() && IsIn(before.back(), u" \t\u00A0«„“(");
  const bool cleanAfter = after.empty() || IsIn(after[0], u" \t\u00A0,;:!?…»“”)") ||
                          (after[0] == u'.' && (after.size() == 1 || IsSpace(after[1])));
  if (!cleanBefore || !cleanAfter) return false;
  const bool hasBefore = w > 0 && !EndsSentence(before);  // a sentence of its own begins
  const bool hasAfter = w + 1 < words_.size();
  // A sentence that begins after a Russian one at the line's end, to go on on the next line:
  // «…месяца. Ho».
  if (!hasBefore && !hasAfter) return w > 0 && IsRussian(w - 1);
  // A neighbour set apart by a comma, a dash or closing quotes need not be Russian: «Linux - cyx,
  // поджар», «БУКВА «D» CO ШТРИХОМ».
  const auto fits = [this](bool has, std::size_t i, std::u16string_view gap) {
    const std::u16string_view marks = TrimmedSpaces(gap);
    const bool apart = !marks.empty() && AllIn(marks, u",;—–-»”)\"");
    return !has || apart || IsRussian(i) || words_[i].mayBeRussian;
  };
  const bool russianBeside = (hasBefore && IsRussian(w - 1)) || (hasAfter && IsRussian(w + 1));
  return russianBeside && fits(hasBefore, w - 1, before) && fits(hasAfter, w + 1, after);
}

bool LineContext::AmongCapitals(std::size_t w) const {
  bool capitals = false;
  for (const std::size_t i : {w - 1, w + 1}) {
    if (i >= words_.size() || !IsRussian(i)) continue;  // w - 1 wraps round for the first word
    if (!AllCapitals(Word(i))) return false;
    capitals = true;
  }
  return capitals;
}

bool LineContext::InCode(std::size_t w) const {
  if (codeLine_) return true;
  const std::u16string_view line = text_.substr(begin_, end_ - begin_);
  const std::size_t at = words_[w].start - begin_;
  const auto ticksBefore =
      std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at), u'`');
  return ticksBefore % 2 == 1 && line.find(u'`', at) != std::u16string_view::npos;
}

}  // namespace lookalike
