#include "lookalike/Words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "lookalike/Alphabets.h"
#include "lookalike/Context.h"
#include "lookalike/Dictionary.h"

namespace lookalike {
namespace {

constexpr std::size_t kAlphabets = 3;
constexpr std::array<Alphabet, kAlphabets> kAllAlphabets = {Alphabet::Cyrillic, Alphabet::Latin,
                                                            Alphabet::Greek};

std::size_t IndexOf(Alphabet alphabet) { return static_cast<std::size_t>(alphabet); }

bool InWord(CharClass c) { return c != CharClass::Separator && c != CharClass::LineBreak; }
bool StartsWord(CharClass c) {
  return InWord(c) && c != CharClass::Joiner && c != CharClass::Invisible;
}

struct Word {
  std::size_t start = 0;
  std::size_t end = 0;
  std::array<std::size_t, kAlphabets> letters{};  // how many of each alphabet it holds
  std::size_t foreign = 0;    // letters of other scripts with look-alikes (Armenian «օ»)
  std::size_t invisible = 0;  // zero-width characters before its last visible one

  std::size_t Length() const { return end - start; }
  bool Has(Alphabet alphabet) const { return letters[IndexOf(alphabet)] > 0; }
  bool Mixed() const {
    const bool cyrillic = Has(Alphabet::Cyrillic);
    return (cyrillic && (Has(Alphabet::Latin) || Has(Alphabet::Greek))) ||
           (foreign > 0 && (cyrillic || Has(Alphabet::Latin)));
  }
  // A zero-width character inside it: «при\u200Bвет» reads as one word and matches none.
  bool HidesCharacters() const { return invisible > 0; }
  bool Suspect() const { return Mixed() || HidesCharacters(); }
  // The alphabet most of its letters are in; none on a tie or without letters.
  std::optional<Alphabet> Majority() const {
    if (letters[IndexOf(Alphabet::Latin)] == 0 && letters[IndexOf(Alphabet::Greek)] == 0) {
      // Most words: Cyrillic only, or no letters at all.
      if (letters[IndexOf(Alphabet::Cyrillic)] == 0) return std::nullopt;
      return Alphabet::Cyrillic;
    }
    std::optional<Alphabet> best;
    std::size_t most = 0;
    bool tie = false;
    for (const Alphabet alphabet : kAllAlphabets) {
      const std::size_t n = letters[IndexOf(alphabet)];
      if (n > most) {
        best = alphabet;
        most = n;
        tie = false;
      } else if (n == most && n > 0) {
        tie = true;
      }
    }
    return tie ? std::nullopt : best;
  }
};

// The word that starts at start, with how many letters of each alphabet it holds.
Word WordFrom(std::u16string_view text, std::size_t start) {
  // Counted apart, so that the counts stay in registers.
  std::size_t cyrillic = 0;
  std::size_t latin = 0;
  std::size_t greek = 0;
  std::size_t foreign = 0;
  std::size_t invisible = 0;
  std::size_t trailingInvisible = 0;
  std::size_t i = start;
  for (; i < text.size(); ++i) {
    const CharClass c = ClassOf(text[i]);
    if (!InWord(c)) break;
    cyrillic += static_cast<std::size_t>(c == CharClass::Cyrillic);
    latin += static_cast<std::size_t>(c == CharClass::Latin);
    greek += static_cast<std::size_t>(c == CharClass::Greek);
    foreign += static_cast<std::size_t>(c == CharClass::ForeignLetter);
    const bool isInvisible = c == CharClass::Invisible;
    invisible += static_cast<std::size_t>(isInvisible);
    trailingInvisible = isInvisible ? trailingInvisible + 1 : 0;
  }
  return {start, i, {cyrillic, latin, greek}, foreign, invisible - trailingInvisible};
}

// Appends the words of the line that starts at begin; returns where the line ends.
std::size_t AppendWords(std::u16string_view text, std::size_t begin, std::vector<Word>& words) {
  const std::size_t end = text.size();
  std::size_t i = begin;
  while (true) {
    for (; i < end && !StartsWord(ClassOf(text[i])); ++i) {
      if (ClassOf(text[i]) == CharClass::LineBreak) return i;
    }
    if (i == end) return end;
    words.push_back(WordFrom(text, i));
    i = words.back().end;
  }
}

// The Russian one-letter word that a one-letter Latin word may stand for: «c» in «в магазин c
// другом»; none for a letter whose double is no Russian word («x», «e») or is no double in that
// case (small в and к look unlike b and k).
std::optional<char16_t> OneLetterRussianReading(std::u16string_view text, const Word& word) {
  constexpr std::u16string_view kLatin = u"aABKoOcCyY";
  constexpr std::u16string_view kRussian = u"аАВКоОсСуУ";
  if (word.Length() != 1 || !word.Has(Alphabet::Latin)) return std::nullopt;
  const std::size_t at = kLatin.find(text[word.start]);
  if (at == std::u16string_view::npos) return std::nullopt;
  // «C++» and «C#» name languages, and «°C» degrees, not prepositions.
  if (word.end < text.size() && (text[word.end] == u'+' || text[word.end] == u'#')) {
    return std::nullopt;
  }
  if (word.start > 0 && text[word.start - 1] == u'°') return std::nullopt;
  return kRussian[at];
}

bool IsLoneLatinDouble(std::u16string_view text, const Word& word) {
  return OneLetterRussianReading(text, word).has_value();
}

std::u16string_view TextOf(std::u16string_view text, const Word& word) {
  return text.substr(word.start, word.Length());
}

bool AllCapitals(std::u16string_view word) {
  return std::all_of(word.begin(), word.end(), [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я') || c == u'Ё';
  });
}

// A Cyrillic С right after a degree sign is the C of Celsius.
bool IsCelsius(std::u16string_view text, const Word& word) {
  return word.Length() == 1 && text[word.start] == u'С' && word.start > 0 &&
         text[word.start - 1] == u'°';
}

bool Holds(const CanHold& canHold, std::u16string_view letters) {
  return !canHold || std::all_of(letters.begin(), letters.end(), canHold);
}

bool FitsIn(std::u16string_view text, const Word& word, Alphabet alphabet, const CanHold& canHold) {
  for (std::size_t i = word.start; i < word.end; ++i) {
    const CharClass charClass = ClassOf(text[i]);
    const std::optional<Alphabet> own = AlphabetOf(charClass);
    if (own == alphabet || (!own && charClass != CharClass::ForeignLetter)) continue;
    const std::u16string_view lookalike = charClass == CharClass::ForeignLetter
                                              ? LookalikeAt(alphabet, text, i)
                                              : LookalikeIn(alphabet, text[i]);
    if (lookalike.empty() || !Holds(canHold, lookalike)) return false;
  }
  return true;
}

// A word in Latin letters, as it stands or as the fix writes it (fixedTo, when it is decided),
// that spells a Russian word letter for letter: «Bce», «caxap», «CEKCE».
bool MaySpellRussianInLatin(std::u16string_view text, const Word& word, const CanHold& canHold,
                            std::optional<Alphabet> fixedTo) {
  const std::size_t latin = word.letters[IndexOf(Alphabet::Latin)];
  const std::size_t letters =
      word.letters[IndexOf(Alphabet::Cyrillic)] + latin + word.letters[IndexOf(Alphabet::Greek)];
  const bool inLatin = fixedTo ? *fixedTo == Alphabet::Latin : latin == letters;
  if (!inLatin || letters < 2 || letters != word.Length()) return false;
  const std::u16string_view spelled = TextOf(text, word);
  return FitsIn(text, word, Alphabet::Cyrillic, canHold) &&
         SpellsWordOf(Language::Russian, spelled);
}

bool NeedsDecision(std::u16string_view text, const Word& word, const CanHold& canHold) {
  return word.Suspect() || IsLoneLatinDouble(text, word) || IsCelsius(text, word) ||
         MaySpellRussianInLatin(text, word, canHold, std::nullopt);
}

// Whether a unit can make a word of its line need a decision: a letter that is not Cyrillic, a
// zero-width character, or the degree sign of °С; or make its line a code fence: ` and ~, which
// one test takes with the ASCII letters and the few signs between and after them (@ [ \ ] ^ {
// | }). Cyrillic letters, digits and other punctuation (but for U+2000-U+200F and
// U+2060-U+206F, which hold the zero-width ones) cannot, and most lines of a Russian text hold
// nothing else. Two bytes wide throughout, so that the compiler tests eight at once.
std::uint16_t MayNeedDecision(char16_t c) {
  const auto is = [](bool condition) { return static_cast<std::uint16_t>(condition); };
  return is(static_cast<char16_t>((c | 0x20) - u'`') <= u'~' - u'`') | is(c == 0xAA) |
         is(c == 0xB0) | is(c == 0xBA) | is(static_cast<char16_t>(c - 0xC0) < 0x340) |
         (is(c >= 0x530) & is(static_cast<char16_t>(c - 0x2010) >= 0x50));
}

// Asked of a block at a time, so that the compiler can look at many units at once.
bool AnyMayNeedDecision(const char16_t* units, std::size_t count) {
  std::uint16_t any = 0;
  for (std::size_t i = 0; i < count; ++i) any |= MayNeedDecision(units[i]);
  return any != 0;
}

// The first unit from i on that may need a decision, or the end of the text.
std::size_t NextThatMayNeedDecision(std::u16string_view text, std::size_t i) {
  constexpr std::size_t kBlock = 16;
  while (i + kBlock <= text.size() && !AnyMayNeedDecision(text.data() + i, kBlock)) i += kBlock;
  while (i < text.size() && MayNeedDecision(text[i]) == 0) ++i;
  return i;
}

bool IsLineBreak(char16_t c) { return ClassOf(c) == CharClass::LineBreak; }

// What the search for the words of a line that need a decision stops at: a character that can
// make its word need one (a Latin, Greek or foreign letter, a zero-width character, or the degree
// sign of °С), or the line's end.
bool StopsSearch(char16_t c) {
  const CharClass charClass = ClassOf(c);
  return charClass == CharClass::Latin || charClass == CharClass::Greek ||
         charClass == CharClass::ForeignLetter || charClass == CharClass::Invisible ||
         charClass == CharClass::LineBreak || c == u'°';
}

// The words of one line, each with the alphabet it ends up in (none for one that cannot be
// decided or holds no letters), and whether that needed its neighbours.
class Line {
 public:
  Line(std::u16string_view text, const CanHold& canHold) : text_(text), canHold_(canHold) {}

  // Reads the words of a line that hold a unit that may need a decision, in buffers kept from
  // line to line: most lines are settled by these words alone. `first` is the line's first such
  // unit; the line starts at lineStart or after. Returns where the line ends.
  std::size_t Read(std::size_t lineStart, std::size_t first) {
    lineStart_ = lineStart;
    first_ = first;
    words_.clear();
    std::size_t i = first;
    while (true) {
      while (i < text_.size() && !StopsSearch(text_[i])) ++i;
      if (i == text_.size() || IsLineBreak(text_[i])) return i;
      i = AppendWordAt(i);
    }
  }

  // Decides the words read when one of them needs it; says whether one did. A tie, or a rule of
  // context, needs every word of the line. A line of a block of code is code throughout.
  bool Decide(bool inCodeBlock) {
    if (!DecideEach()) return false;
    if (!NeedsNeighbours()) return true;
    words_.clear();
    const std::size_t begin = LineBegin();
    const std::size_t end = AppendWords(text_, begin, words_);
    DecideEach();
    SettleByNeighbours(begin, end, inCodeBlock);
    return true;
  }

  // Where the line read starts.
  std::size_t LineBegin() const {
    std::size_t begin = first_;
    while (begin > lineStart_ && !IsLineBreak(text_[begin - 1])) --begin;
    return begin;
  }

  // Adds the words to report after the first `count` of found, in words that found holds
  // already where it can, so that their letters' storage serves again.
  void Report(std::vector<MixedWord>& found, std::size_t& count) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      const Outcome& outcome = outcomes_[w];
      if (!outcome.rewritten && !words_[w].Suspect()) continue;
      if (count == found.size()) found.emplace_back();
      MixedWord& word = found[count];
      word.start = words_[w].start;
      word.length = words_[w].Length();
      word.alphabet = outcome.alphabet;
      word.letters.clear();
      Describe(word, words_[w]);
      if (!word.letters.empty()) ++count;
    }
  }

 private:
  struct Outcome {
    std::optional<Alphabet> alphabet;
    std::array<bool, kAlphabets> fits{};
    bool tied = false;       // the alphabet waits for the neighbours
    bool resolved = false;   // and they gave it
    bool rewritten = false;  // a rule of context changes a word of one alphabet
  };

  // Appends the word that holds the unit at i, or, for a unit between words (the degree sign of
  // °С), the word right after it; returns where to look on from.
  std::size_t AppendWordAt(std::size_t i) {
    std::size_t start = i;
    if (InWord(ClassOf(text_[i]))) {
      while (start > lineStart_ && InWord(ClassOf(text_[start - 1]))) --start;
    } else {
      ++start;
    }
    while (start < text_.size() && ClassOf(text_[start]) == CharClass::Joiner) ++start;
    if (start == text_.size() || !StartsWord(ClassOf(text_[start]))) return std::max(start, i + 1);
    words_.push_back(WordFrom(text_, start));
    return words_.back().end;
  }

  // Decides each word read by its own letters; false when none needs a decision.
  bool DecideEach() {
    const bool needed = std::any_of(words_.begin(), words_.end(), [this](const Word& word) {
      return NeedsDecision(text_, word, canHold_);
    });
    if (!needed) return false;
    outcomes_.assign(words_.size(), Outcome());
    for (std::size_t w = 0; w < words_.size(); ++w) Decide(w);
    return true;
  }

  bool NeedsNeighbours() const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      if (outcomes_[w].tied || IsLoneLatinDouble(text_, words_[w]) || IsCelsius(text_, words_[w]) ||
          SpellsRussianInLatin(w)) {
        return true;
      }
    }
    return false;
  }

  void Decide(std::size_t w) {
    const Word& word = words_[w];
    Outcome& outcome = outcomes_[w];
    if (word.HidesCharacters()) return;  // reported as it is: what it hides is not a letter
    if (!word.Mixed()) {
      outcome.alphabet = word.Majority();
      return;
    }
    std::size_t fitting = 0;
    for (const Alphabet alphabet : kAllAlphabets) {
      const bool fits = word.Has(alphabet) && FitsIn(text_, word, alphabet, canHold_);
      outcome.fits[IndexOf(alphabet)] = fits;
      if (fits) {
        ++fitting;
        outcome.alphabet = alphabet;
      }
    }
    if (fitting < 2) return;
    if (!outcome.fits[IndexOf(Alphabet::Greek)] && DecideByDictionary(w)) return;
    // Look-alikes only: the alphabet most of its letters are in now, if that is one alphabet.
    std::size_t most = 0;
    std::size_t withMost = 0;
    for (const Alphabet alphabet : kAllAlphabets) {
      if (!outcome.fits[IndexOf(alphabet)]) continue;
      const std::size_t n = word.letters[IndexOf(alphabet)];
      if (n > most) {
        most = n;
        withMost = 1;
        outcome.alphabet = alphabet;
      } else if (n == most) {
        ++withMost;
      }
    }
    if (withMost > 1) {
      for (const Alphabet alphabet : kAllAlphabets) {
        outcome.fits[IndexOf(alphabet)] =
            outcome.fits[IndexOf(alphabet)] && word.letters[IndexOf(alphabet)] == most;
      }
      outcome.tied = true;
      outcome.alphabet.reset();
    }
  }

  // A word of look-alikes only, in Cyrillic or Latin, by the words its two readings are: the
  // one that is a word of its language wins; both, the neighbours decide; neither in capitals,
  // an abbreviation of either («TСР»), it stays, unless it is long and one letter alone stands
  // apart («CОКЕТ»). Says whether that settled it.
  bool DecideByDictionary(std::size_t w) {
    const std::u16string_view letters = TextOf(text_, words_[w]);
    const bool russian = SpellsWordOf(Language::Russian, letters);
    const bool english = SpellsWordOf(Language::English, letters);
    Outcome& outcome = outcomes_[w];
    if (russian != english) {
      outcome.alphabet = russian ? Alphabet::Cyrillic : Alphabet::Latin;
      return true;
    }
    if (russian) {
      outcome.tied = true;
      outcome.alphabet.reset();
      return true;
    }
    const Word& word = words_[w];
    const std::size_t fewer =
        std::min(word.letters[IndexOf(Alphabet::Cyrillic)], word.letters[IndexOf(Alphabet::Latin)]);
    if (!AllCapitals(letters) || (word.Length() >= 4 && fewer == 1)) return false;
    outcome.alphabet.reset();
    return true;
  }

  // The alphabet of the nearest words that their letters decide (as they stand, or as the fix
  // writes them: the same, so that a second fix changes nothing more), the nearer side first; a
  // Russian word on either side makes it Russian. None when no word around has an alphabet.
  std::optional<Alphabet> BreakTie(std::size_t w) const {
    const Outcome& outcome = outcomes_[w];
    const std::optional<std::size_t> before = NearestWithAlphabet(w, -1);
    const std::optional<std::size_t> after = NearestWithAlphabet(w, +1);
    std::optional<Alphabet> nearest;
    if (before && after) {
      const std::size_t gapBefore = words_[w].start - words_[*before].end;
      const std::size_t gapAfter = words_[*after].start - words_[w].end;
      const std::optional<Alphabet> left = outcomes_[*before].alphabet;
      const std::optional<Alphabet> right = outcomes_[*after].alphabet;
      if (left == right || gapBefore < gapAfter) nearest = left;
      if (left != right && gapAfter < gapBefore) nearest = right;
    } else if (before || after) {
      nearest = outcomes_[before ? *before : *after].alphabet;
    }
    if (!before && !after) return std::nullopt;
    const auto is = [this](std::optional<std::size_t> i, Alphabet alphabet) {
      return i && outcomes_[*i].alphabet == alphabet;
    };
    if (outcome.fits[IndexOf(Alphabet::Cyrillic)] &&
        (is(before, Alphabet::Cyrillic) || is(after, Alphabet::Cyrillic))) {
      return Alphabet::Cyrillic;
    }
    if (nearest && outcome.fits[IndexOf(*nearest)]) return *nearest;
    for (const Alphabet alphabet : kAllAlphabets) {
      if (outcome.fits[IndexOf(alphabet)]) return alphabet;
    }
    return std::nullopt;
  }

  std::optional<std::size_t> NearestWithAlphabet(std::size_t w, int step) const {
    for (std::size_t i = w + static_cast<std::size_t>(step); i < words_.size();
         i += static_cast<std::size_t>(step)) {
      if ((!outcomes_[i].tied || outcomes_[i].resolved) && outcomes_[i].alphabet) return i;
    }
    return std::nullopt;
  }

  // Whether word w, as the fix writes it, is in Latin letters that spell a Russian word: so
  // that a word the fix makes Latin («ВPΟC») is read as a second fix would read it.
  bool SpellsRussianInLatin(std::size_t w) const {
    return MaySpellRussianInLatin(text_, words_[w], canHold_, outcomes_[w].alphabet);
  }

  void Rewrite(std::size_t w, Alphabet alphabet) {
    outcomes_[w].alphabet = alphabet;
    outcomes_[w].rewritten = true;
    context_[w].alphabet = alphabet;
  }

  // The decisions that look at a word's neighbours: the Celsius sign; then ties broken and
  // Russian words typed in Latin (one-letter ones among them) found, again while one more is
  // settled (as «Bce, a тоже» settle each other): a word the fix rewrites then stands as a
  // neighbour as it will stand in the fixed text, so that a second fix finds nothing more.
  void SettleByNeighbours(std::size_t begin, std::size_t end, bool inCodeBlock) {
    context_.clear();
    for (std::size_t w = 0; w < words_.size(); ++w) {
      const std::u16string_view letters = TextOf(text_, words_[w]);
      const bool mayBeRussian =
          IsLoneLatinDouble(text_, words_[w]) ||
          (SpellsRussianInLatin(w) && !SpellsWordOf(Language::English, letters));
      context_.push_back({words_[w].start, words_[w].end, outcomes_[w].alphabet, mayBeRussian});
    }
    const LineContext line(text_, begin, end, context_, inCodeBlock);
    for (std::size_t w = 0; w < words_.size(); ++w) {
      if (IsCelsius(text_, words_[w]) && Holds(canHold_, u"C")) Rewrite(w, Alphabet::Latin);
    }
    for (bool settled = false; !settled;) {
      settled = true;
      for (std::size_t w = 0; w < words_.size(); ++w) {
        Outcome& outcome = outcomes_[w];
        if (outcome.tied && !outcome.resolved) {
          outcome.alphabet = BreakTie(w);
          outcome.resolved = outcome.alphabet.has_value();
          context_[w].alphabet = outcome.alphabet;
          settled = settled && !outcome.resolved;
        } else if (!outcome.rewritten && IsRussianInLatin(line, w)) {
          Rewrite(w, Alphabet::Cyrillic);
          settled = false;
        }
      }
    }
  }

  bool IsRussianInLatin(const LineContext& line, std::size_t w) const {
    const std::optional<char16_t> reading = OneLetterRussianReading(text_, words_[w]);
    if (reading) {
      return Holds(canHold_, std::u16string_view(&*reading, 1)) &&
             line.IsRussianOneLetterWord(w, *reading);
    }
    return IsRussianTypedInLatin(line, w);
  }

  // An English reading gives way only for the short words that Russian sentences are full of.
  // Two capitals are too short to tell from an abbreviation («OC», «TB») but among words in
  // capitals («HE ОПРЕДЕЛЕНО»).
  bool IsRussianTypedInLatin(const LineContext& line, std::size_t w) const {
    const std::u16string_view letters = TextOf(text_, words_[w]);
    if (!SpellsRussianInLatin(w) || !line.IsRussianWordTypedInLatin(w)) {
      return false;
    }
    if (letters.size() < 3 && AllCapitals(letters) && !line.AmongCapitals(w)) return false;
    return !SpellsWordOf(Language::English, letters) || IsFunctionWordInLatin(letters);
  }

  // As the word reads in Latin letters, so that «Тe», a Cyrillic Т in it, is read as the fix
  // makes it before a second fix reads it.
  static bool IsFunctionWordInLatin(std::u16string_view letters) {
    constexpr std::u16string_view kWords[] = {u"He", u"Ho", u"Ha", u"To", u"Te", u"co", u"Co",
                                              u"HE", u"HO", u"HA", u"TO", u"TE", u"CO"};
    std::u16string inLatin;
    for (const char16_t c : letters) {
      const std::u16string_view latin = AlphabetOf(c) == Alphabet::Latin
                                            ? std::u16string_view(&c, 1)
                                            : LookalikeIn(Alphabet::Latin, c);
      if (latin.empty()) return false;
      inLatin += latin;
    }
    return std::find(std::begin(kWords), std::end(kWords), inLatin) != std::end(kWords);
  }

  // The letters the fix rewrites; for a word that cannot be decided, those that are not
  // Cyrillic (for a word that mixes nothing, only the zero-width characters it hides).
  void Describe(MixedWord& word, const Word& found) const {
    const std::size_t end = word.start + word.length;
    std::size_t lastVisible = end;
    while (lastVisible > word.start && ClassOf(text_[lastVisible - 1]) == CharClass::Invisible) {
      --lastVisible;
    }
    for (std::size_t i = word.start; i < end; ++i) {
      const CharClass charClass = ClassOf(text_[i]);
      if (charClass == CharClass::Invisible) {
        if (i < lastVisible) word.letters.push_back({i, {}});
        continue;
      }
      const std::optional<Alphabet> own = AlphabetOf(charClass);
      if (!own && charClass != CharClass::ForeignLetter) continue;
      const std::size_t units = UnitsOfCharacterAt(text_, i);
      if (!word.alphabet) {
        if (own != Alphabet::Cyrillic && found.Mixed()) word.letters.push_back({i, {}, units});
      } else if (own != *word.alphabet) {
        word.letters.push_back({i, std::u16string(LookalikeAt(*word.alphabet, text_, i)), units});
      }
    }
  }

  std::u16string_view text_;
  const CanHold& canHold_;
  std::size_t lineStart_ = 0;  // no later than the start of the line read
  std::size_t first_ = 0;      // the line's first unit that may need a decision
  std::vector<Word> words_;
  std::vector<Outcome> outcomes_;
  std::vector<WordOfLine> context_;
};

// Whether a byte of UTF-8 may start a character that MayNeedDecision holds: an ASCII letter or
// a sign around them, or the lead byte of a character outside Cyrillic (D0, D1), but for the
// quotes, no-break space and dashes of Russian prose, which the byte after the lead tells. In bytes
// throughout, so that the compiler looks at sixteen at once.
std::uint8_t MayStartCharToDecide(std::uint8_t byte, std::uint8_t next, std::uint8_t third) {
  const auto is = [](bool condition) { return static_cast<std::uint8_t>(condition); };
  const std::uint8_t letter = is(static_cast<std::uint8_t>((byte | 0x20) - '`') <= '~' - '`');
  const std::uint8_t lead = is(byte >= 0xC2) & is((byte & 0xFE) != 0xD0);
  const std::uint8_t quoteOrSpace =
      is(byte == 0xC2) & (is(next == 0xAB) | is(next == 0xBB) | is(next == 0xA0));
  // U+2010-U+203F, as MayNeedDecision passes over: not U+2000-U+200F, which hold the
  // zero-width ones.
  const std::uint8_t punctuation = is(byte == 0xE2) & is(next == 0x80) & is(third >= 0x90);
  return letter | (lead & ~(quoteOrSpace | punctuation));
}

// Asked of a block at a time, as AnyMayNeedDecision; reads two bytes past the block.
bool AnyMayStartCharToDecide(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t any = 0;
  for (std::size_t i = 0; i < count; ++i) {
    any |= MayStartCharToDecide(bytes[i], bytes[i + 1], bytes[i + 2]);
  }
  return any != 0;
}

// Whether the character that starts at byte i of n bytes of UTF-8 may make its word need a
// decision; false for a byte that continues a character, true for one cut short, so that
// whoever decodes it says what is wrong.
bool StartsCharToDecide(const std::uint8_t* bytes, std::size_t i, std::size_t n) {
  const unsigned lead = bytes[i];
  if (lead < 0x80) return MayNeedDecision(static_cast<char16_t>(lead)) != 0;
  if (lead < 0xC0) return false;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (length == 4 || i + length > n) return true;  // past the BMP: surrogates in UTF-16
  char32_t c = lead & (length == 3 ? 0x0Fu : 0x1Fu);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3Fu);
  return MayNeedDecision(static_cast<char16_t>(c)) != 0;
}

bool IsLineBreakByte(std::uint8_t byte) { return byte == '\n' || byte == '\r'; }

// The first LF or CR from `from` on, or the end of the text: the library's search is faster than
// a loop over bytes.
std::size_t LineEnd(std::string_view text, std::size_t from) {
  const auto find = [&text, from](char c, std::size_t end) {
    const void* found = std::memchr(text.data() + from, c, end - from);
    return found != nullptr
               ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
               : end;
  };
  return find('\r', find('\n', text.size()));
}

std::u16string Decoded1251(std::string_view text) {
  std::u16string units(text.size(), u'\0');
  std::transform(text.begin(), text.end(), units.begin(),
                 [](char byte) { return FromWindows1251(static_cast<unsigned char>(byte)); });
  return units;
}

}  // namespace

std::vector<MixedWord> FindMixedWords(std::u16string_view text, const CanHold& canHold) {
  std::vector<MixedWord> found;
  FindMixedWords(text, canHold, found);
  return found;
}

void FindMixedWords(std::u16string_view text, const CanHold& canHold,
                    std::vector<MixedWord>& found) {
  CodeFence fence;
  FindMixedWords(text, canHold, found, fence);
}

// Only the lines that hold a unit that may need a decision, or a fence's mark, are looked at
// closely: the lines passed over are no fences.
void FindMixedWords(std::u16string_view text, const CanHold& canHold, std::vector<MixedWord>& found,
                    CodeFence& fence) {
  std::size_t count = 0;
  Line line(text, canHold);
  std::size_t lineStart = 0;  // of the first line not yet looked at
  while (lineStart < text.size()) {
    const std::size_t first = NextThatMayNeedDecision(text, lineStart);
    if (first == text.size()) break;
    const std::size_t end = line.Read(lineStart, first);
    const CodeFence before = fence;
    const std::size_t begin = line.LineBegin();
    fence = FenceAfterLine(fence, text.substr(begin, end - begin));
    if (line.Decide(before.Open() || fence != before)) line.Report(found, count);
    lineStart = end + 1;
  }
  found.resize(count);
}

CodeFence FenceAfterLine(CodeFence before, std::u16string_view line) {
  constexpr std::size_t kIndentAtMost = 3;
  constexpr std::size_t kMarksAtLeast = 3;
  std::size_t at = 0;
  while (at < line.size() && at < kIndentAtMost && line[at] == u' ') ++at;
  if (at == line.size() || (line[at] != u'`' && line[at] != u'~')) return before;
  const char16_t mark = line[at];
  std::size_t marks = 0;
  while (at + marks < line.size() && line[at + marks] == mark) ++marks;
  if (marks < kMarksAtLeast) return before;
  const std::u16string_view rest = line.substr(at + marks);
  if (before.Open()) {
    const bool closes = mark == before.mark && marks >= before.length &&
                        rest.find_first_not_of(u" \t") == std::u16string_view::npos;
    return closes ? CodeFence{} : before;
  }
  if (mark == u'`' && rest.find(u'`') != std::u16string_view::npos) return before;  // a code span
  return {mark, marks};
}

std::vector<MixedWord> FindMixedWords(std::string_view text1251) {
  return FindMixedWords(Decoded1251(text1251),
                        [](char16_t c) { return ToWindows1251(c).has_value(); });
}

// Skips a block at a time while no byte may start a character to decide, then looks closely.
std::optional<ByteSpan> NextLineThatMayMix(std::string_view utf8, std::size_t from) {
  constexpr std::size_t kBlock = 16;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = from;
  while (true) {
    while (i + kBlock + 1 < n && !AnyMayStartCharToDecide(bytes + i, kBlock)) i += kBlock;
    const std::size_t blockEnd = std::min(n, i + kBlock);
    while (i < blockEnd && !StartsCharToDecide(bytes, i, n)) ++i;
    if (i < blockEnd) break;
    if (i == n) return std::nullopt;
  }
  ByteSpan line{i, LineEnd(utf8, i)};
  while (line.begin > from && !IsLineBreakByte(bytes[line.begin - 1])) --line.begin;
  return line;
}

bool StartsCharThatMayMix(std::string_view utf8, std::size_t at) {
  return StartsCharToDecide(reinterpret_cast<const std::uint8_t*>(utf8.data()), at, utf8.size());
}

std::u16string FixedWord(std::u16string_view text, const MixedWord& word) {
  std::u16string fixed;
  ForEachPieceOfFixedWord(text, word, [&fixed](std::u16string_view piece) { fixed += piece; });
  return fixed;
}

std::u16string FixMixedWords(std::u16string_view text, const CanHold& canHold) {
  std::u16string fixed;
  fixed.reserve(text.size());
  std::size_t from = 0;
  for (const MixedWord& word : FindMixedWords(text, canHold)) {
    if (!word.Decided()) continue;
    fixed.append(text.substr(from, word.start - from));
    fixed += FixedWord(text, word);
    from = word.start + word.length;
  }
  fixed.append(text.substr(from));
  return fixed;
}

std::string FixMixedWords(std::string_view text1251) {
  std::string fixed(text1251);
  for (const MixedWord& word : FindMixedWords(text1251)) {
    for (const LetterChange& letter : word.letters) {
      if (!letter.replacement.empty()) {
        fixed[letter.position] = static_cast<char>(*ToWindows1251(letter.replacement[0]));
      }
    }
  }
  return fixed;
}

}  // namespace lookalike
