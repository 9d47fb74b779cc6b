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
constexpr std::array<std::u16string_view, 24> kVerbEndings = {
    u"ть",  u"ться", u"тся", u"ет", u"ёт", u"ит", u"ут", u"ют", u"ат", u"ят", u"ешь", u"ёшь",
    u"ишь", u"ал",   u"ял",  u"ил", u"ел", u"на", u"но", u"ны", u"ен", u"ан", u"ла",  u"ло"};

// The endings of the cases each preposition governs: с the instrumental and genitive, у the
// genitive, о the prepositional and accusative, к the dative. в governs the accusative, which
// for things is any form, so it takes every word that is no verb.
constexpr std::array<std::u16string_view, 26> kAfterS = {
    u"ом",  u"ем", u"ём", u"ой", u"ей", u"ою", u"ею", u"ами", u"ями", u"ью",  u"ым", u"им", u"ыми",
    u"ими", u"а",  u"я",  u"ы",  u"и",  u"ов", u"ев", u"ёв",  u"ого", u"его", u"их", u"ых", u"ьи"};
constexpr std::array<std::u16string_view, 17> kAfterU = {
    u"а",   u"я",  u"ы",  u"и",  u"ов",  u"ев",  u"ёв",  u"ей", u"ого",
    u"его", u"их", u"ых", u"ой", u"нас", u"вас", u"неё", u"нее"};
constexpr std::array<std::u16string_view, 15> kAfterO = {u"е",  u"и",  u"ах", u"ях",  u"ом",
                                                         u"ем", u"ём", u"ой", u"ей",  u"ых",
                                                         u"их", u"у",  u"ю",  u"нас", u"вас"};
constexpr std::array<std::u16string_view, 12> kAfterK = {
    u"у", u"ю", u"е", u"и", u"ам", u"ям", u"ому", u"ему", u"ой", u"ей", u"ым", u"им"};

bool FitsCase(char16_t preposition, std::u16string_view word) {
  switch (preposition) {
    case u'с':
      return EndsWithAny(word, kAfterS);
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

// A line that reads as code: nothing on it is guessed.
bool ReadsAsCode(std::u16string_view line) {
  constexpr std::array<std::u16string_view, 15> kMarks = {u"{",   u"}",  u"=",  u"->", u"::",
                                                          u"&&",  u"||", u"/*", u"*/", u"#include",
                                                          u"();", u"$(", u"<?", u"</", u"/>"};
  return std::any_of(kMarks.begin(), kMarks.end(), [line](std::u16string_view mark) {
    return line.find(mark) != std::u16string_view::npos;
  });
}

bool IsCapital(char16_t c) { return (c >= u'А' && c <= u'Я') || (c >= u'A' && c <= u'Z'); }

}  // namespace

LineContext::LineContext(std::u16string_view text, std::size_t begin, std::size_t end,
                         const std::vector<WordOfLine>& words)
    : text_(text),
      begin_(begin),
      end_(end),
      words_(words),
      codeLine_(ReadsAsCode(text.substr(begin, end - begin))) {}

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

// At the line's start, or after a sentence's end: «. A потом». Not after an initial («А. C.»).
bool LineContext::StartsSentence(std::size_t w) const {
  const std::u16string_view gap = Gap(w);
  if (w == 0) return AllIn(gap, u" \t\u00A0«„“—–");
  if (gap.empty() || !IsSpace(gap.back())) return false;
  std::u16string_view marks = TrimmedSpaces(gap);
  while (!marks.empty() && IsIn(marks.back(), u"«„“—–")) {
    marks.remove_suffix(1);
    marks = TrimmedSpaces(marks);
  }
  return !marks.empty() && IsIn(marks.back(), u".!?…") && Word(w - 1).size() > 1;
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
  if (IsAny(lowered, kFunctionWords) || EndsWithAny(lowered, kVerbEndings)) return false;
  return FitsCase(preposition, lowered);
}

bool LineContext::IsRussianOneLetterWord(std::size_t w, char16_t reading) const {
  const std::size_t next = w + 1;
  if (InCode(w) || next >= words_.size() || !OnlySpaces(Gap(next))) return false;
  const bool capital = IsCapital(reading);
  // After a comma, a semicolon or a dash: «дом, a потом», «exit(3), a также».
  std::u16string_view before = TrimmedSpaces(Gap(w));
  while (!before.empty() && IsIn(before.front(), u")»\"”’'")) before.remove_prefix(1);
  const bool afterComma = w > 0 && !Gap(w).empty() && IsSpace(Gap(w).back()) && !before.empty() &&
                          AllIn(before, u",;—–");
  const char16_t lowered = Lowered(reading);
  if (lowered == u'а') {
    if (!IsRussian(next) || IsAny(Lowered(Word(next)), kFunctionWords)) return false;
    return capital ? StartsSentence(w) : afterComma;
  }
  const bool placed =
      capital ? StartsSentence(w) : afterComma || (w > 0 && OnlySpaces(Gap(w)) && IsRussian(w - 1));
  return placed && Governs(lowered, next);
}

bool LineContext::IsRussianWordTypedInLatin(std::size_t w) const {
  if (InCode(w)) return false;
  const std::u16string_view before = Gap(w);
  const std::u16string_view after = Gap(w + 1);
  const bool cleanBefore = w == 0 ? AllIn(before, u" \t\u00A0«„“—–")
                                  : !before.empty() && IsIn(before.back(), u" \t\u00A0«„“(");
  const bool cleanAfter = after.empty() || IsIn(after[0], u" \t\u00A0,;:!?…»“”)") ||
                          (after[0] == u'.' && (after.size() == 1 || IsSpace(after[1])));
  if (!cleanBefore || !cleanAfter) return false;
  const bool hasBefore = w > 0;
  const bool hasAfter = w + 1 < words_.size();
  if (!hasBefore && !hasAfter) return false;
  const auto fits = [this](bool has, std::size_t i) {
    return !has || IsRussian(i) || words_[i].mayBeRussian;
  };
  const bool russianBeside = (hasBefore && IsRussian(w - 1)) || (hasAfter && IsRussian(w + 1));
  return russianBeside && fits(hasBefore, w - 1) && fits(hasAfter, w + 1);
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
