// How exact the word decisions are, on a corpus made from real Russian sentences: swaps of every
// kind planted into their words, legitimate Latin tokens of every kind set among them, and the
// truth for each. Prints precision, recall, exact fixes and the legitimate tokens changed, for
// the part of the corpus the rules were tuned on and for the part kept aside (other sentences,
// and other phrases of each kind of legitimate token); then what it finds in the texts as they
// were. Writes the corpus, its truth, the tokens it gets wrong and the findings on the texts as
// they were to OUTPUT_DIR.
// Usage: lookalike_accuracy SENTENCES OUTPUT_DIR

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookalike/Words.h"

namespace {

// A fixed stream of numbers, the same on every machine (xorshift64*).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::size_t Below(std::size_t n) {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::size_t>((state_ * 0x2545F4914F6CDD1DULL) >> 33) % n;
  }

 private:
  std::uint64_t state_;
};

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    i += length;
  }
  return text;
}

std::string ToUtf8(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

bool IsRussianLetter(char16_t c) { return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё'; }

// This corpus's own table of swaps, written apart from the tool's: the letter typed for a Russian
// one, by kind; an empty string where the kind has none.
struct Swap {
  char16_t russian;
  std::u16string_view latin, greek, fullwidth, stressed, other;
};

constexpr Swap kSwaps[] = {
    {u'а', u"a", u"α", u"ａ", u"á", u""},  {u'е', u"e", u"", u"ｅ", u"é", u""},
    {u'о', u"o", u"ο", u"ｏ", u"ó", u"օ"}, {u'р', u"p", u"ρ", u"ｐ", u"", u""},
    {u'с', u"c", u"", u"ｃ", u"", u"ꮯ"}, {u'у', u"y", u"", u"ｙ", u"ý", u""},
    {u'х', u"x", u"", u"ｘ", u"", u""},    {u'А', u"A", u"Α", u"Ａ", u"", u"Ꭺ"},
    {u'В', u"B", u"Β", u"Ｂ", u"", u"Ᏼ"},  {u'Е', u"E", u"Ε", u"Ｅ", u"", u"Ꭼ"},
    {u'К', u"K", u"Κ", u"Ｋ", u"", u"Ꮶ"},  {u'М', u"M", u"Μ", u"Ｍ", u"", u"Ꮇ"},
    {u'Н', u"H", u"Η", u"Ｈ", u"", u"Ꮋ"},  {u'О', u"O", u"Ο", u"Ｏ", u"", u"Օ"},
    {u'Р', u"P", u"Ρ", u"Ｐ", u"", u"Ꮲ"},  {u'С', u"C", u"", u"Ｃ", u"", u"Ꮯ"},
    {u'Т', u"T", u"Τ", u"Ｔ", u"", u"Ꭲ"},  {u'У', u"Y", u"", u"Ｙ", u"", u""},
    {u'Х', u"X", u"Χ", u"Ｘ", u"", u""},
};

const Swap* SwapOf(char16_t c) {
  for (const Swap& swap : kSwaps) {
    if (swap.russian == c) return &swap;
  }
  return nullptr;
}

char16_t Upper(char16_t c) {
  if (c >= u'а' && c <= u'я') return static_cast<char16_t>(c - (u'а' - u'А'));
  return c == u'ё' ? u'Ё' : c;
}

// One planted token: what the text holds, and what the fix should make of it.
struct Planted {
  std::u16string typed;
  std::u16string truth;
};

using Field = std::u16string_view Swap::*;

// The positions of the word's letters that the field has a swap for.
std::vector<std::size_t> Swappable(std::u16string_view word, Field field) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const Swap* swap = SwapOf(word[i]);
    if (swap != nullptr && !(swap->*field).empty()) at.push_back(i);
  }
  return at;
}

std::optional<Planted> SwapSome(std::u16string_view word, Field field, std::size_t count,
                                Random& random) {
  std::vector<std::size_t> at = Swappable(word, field);
  if (at.size() < count || word.size() < 2) return std::nullopt;
  Planted planted{std::u16string(word), std::u16string(word)};
  std::u16string typed;
  std::vector<bool> swapped(word.size(), false);
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t pick = random.Below(at.size());
    swapped[at[pick]] = true;
    at.erase(at.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    typed += swapped[i] ? std::u16string(SwapOf(word[i])->*field) : std::u16string(1, word[i]);
  }
  planted.typed = typed;
  return planted;
}

// The kinds of swap planted, each from a Russian word of the sentence.
struct Kind {
  const char* name;
  std::function<std::optional<Planted>(std::u16string_view, Random&)> plant;
};

std::optional<Planted> WhollyIn(std::u16string_view word, Field field) {
  if (Swappable(word, field).size() != word.size() || word.size() < 2) return std::nullopt;
  Planted planted{u"", std::u16string(word)};
  for (const char16_t c : word) planted.typed += SwapOf(c)->*field;
  return planted;
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"one Latin letter",
       [](std::u16string_view w, Random& r) { return SwapSome(w, &Swap::latin, 1, r); }},
      {"two Latin letters",
       [](std::u16string_view w, Random& r) { return SwapSome(w, &Swap::latin, 2, r); }},
      {"Greek letter",
       [](std::u16string_view w, Random& r) { return SwapSome(w, &Swap::greek, 1, r); }},
      {"fullwidth letter",
       [](std::u16string_view w, Random& r) { return SwapSome(w, &Swap::fullwidth, 1, r); }},
      {"accented Latin vowel for stress",
       [](std::u16string_view w, Random& r) -> std::optional<Planted> {
         std::optional<Planted> planted = SwapSome(w, &Swap::stressed, 1, r);
         if (!planted) return std::nullopt;
         // The truth: the vowel with U+0301 after it. Built by appending: g++ 12 warns of an
         // overlap that is not there in insert.
         std::u16string truth;
         for (std::size_t i = 0; i < planted->typed.size(); ++i) {
           truth += planted->truth[i];
           if (planted->typed[i] != planted->truth[i]) truth += u'\u0301';
         }
         planted->truth = truth;
         return planted;
       }},
      {"capitals with a Latin letter",
       [](std::u16string_view w, Random& r) -> std::optional<Planted> {
         std::u16string upper(w);
         for (char16_t& c : upper) c = Upper(c);
         return SwapSome(upper, &Swap::latin, 1, r);
       }},
      {"Armenian or Cherokee letter",
       [](std::u16string_view w, Random& r) { return SwapSome(w, &Swap::other, 1, r); }},
      {"zero-width space inside",
       [](std::u16string_view w, Random& r) -> std::optional<Planted> {
         if (w.size() < 4) return std::nullopt;
         const std::size_t at = 1 + r.Below(w.size() - 2);
         std::u16string typed(w.substr(0, at));
         typed += u'\u200B';
         typed += w.substr(at);
         return Planted{typed, typed};  // reported, and left as it is
       }},
      {"mathematical capital",
       [](std::u16string_view w, Random&) -> std::optional<Planted> {
         const Swap* swap = SwapOf(Upper(w[0]));
         if (swap == nullptr || swap->latin.empty() || w.size() < 3) return std::nullopt;
         std::u16string truth(w);
         truth[0] = Upper(w[0]);
         const char32_t bold = 0x1D400 + (swap->latin[0] - u'A');
         std::u16string typed = {static_cast<char16_t>(0xD800 + ((bold - 0x10000) >> 10)),
                                 static_cast<char16_t>(0xDC00 + ((bold - 0x10000) & 0x3FF))};
         typed.append(truth, 1, std::u16string::npos);
         return Planted{typed, truth};
       }},
      {"Russian word wholly in Latin",
       [](std::u16string_view w, Random&) { return WhollyIn(w, &Swap::latin); }},
      {"one-letter word in Latin",
       [](std::u16string_view w, Random&) -> std::optional<Planted> {
         const Swap* swap = w.size() == 1 ? SwapOf(w[0]) : nullptr;
         if (swap == nullptr || swap->latin.empty()) return std::nullopt;
         if (std::u16string_view(u"авкосуАВКОСУ").find(w[0]) == std::u16string_view::npos) {
           return std::nullopt;
         }
         return Planted{std::u16string(swap->latin), std::u16string(w)};
       }},
  };
  return kinds;
}

std::size_t KindNamed(std::string_view name) {
  const auto kind = std::find_if(Kinds().begin(), Kinds().end(),
                                 [name](const Kind& k) { return k.name == name; });
  return static_cast<std::size_t>(kind - Kinds().begin());
}

// English words with a Cyrillic letter typed in, planted as words of their own.
constexpr std::u16string_view kEnglishWithCyrillic[][2] = {
    {u"Linuх", u"Linux"},     {u"Debiаn", u"Debian"}, {u"kеrnel", u"kernel"},
    {u"Pythоn", u"Python"},   {u"Аpache", u"Apache"}, {u"sоurce", u"source"},
    {u"Mоzilla", u"Mozilla"}, {u"Gentoо", u"Gentoo"}, {u"serviсe", u"service"},
    {u"Fedоra", u"Fedora"},
};

// Legitimate Latin tokens, in the phrases they stand in: nothing of them is to change, and
// nothing to be reported. Each kind's phrases alternate between the tuned part and the part
// kept aside.
constexpr std::u16string_view kLegitimate[] = {
    // variables and placeholders
    u"если x больше нуля",
    u"где n — число строк",
    u"пусть a и b равны",
    u"значение y равно нулю",
    u"аргумент c имеет тип char",
    u"переменная i растёт",
    u"x равно нулю и y тоже",
    u"при k = 2",
    u"функция f от x",
    u"если c меньше d",
    // names of things, labels, keys, drives, grades, vitamins
    u"из пункта A в пункт B",
    u"класс B наследует класс A",
    u"нить A ждёт нить B",
    u"пакет A рекомендует пакет B",
    u"вариант C лучше",
    u"витамин C полезен",
    u"нажмите клавишу X",
    u"клавиша K работает",
    u"на диске C: нет места",
    u"оценка B за экзамен",
    u"группа крови A",
    u"точки A, B и C",
    u"варианты (a), (b) и (c)",
    u"буква 'K' значит",
    u"формат %C выводит",
    u"на C и C++",
    u"язык C# и Java",
    u"библиотеки C и Perl",
    u"сектор B закрыт",
    u"кнопка O внизу",
    u"режим A включён",
    u"тип T задан",
    // package and program names, paths
    u"пакет dpkg",
    u"утилита apt-get",
    u"библиотека libc6",
    u"компилятор gcc",
    u"редактор vim",
    u"пакет coreutils",
    u"команда ls -la",
    u"файл /etc/apt/sources.list",
    u"демон cron",
    u"сервер Apache",
    u"оболочка bash",
    u"система Git",
    // units
    u"5 kB памяти",
    u"10 MB",
    u"частота 2 GHz",
    u"ток 100 mA",
    u"3 km пути",
    u"12 mm",
    u"40 °C",
    u"скорость 9600 bps",
    u"1 TB",
    u"вес 5 kg",
    // Roman numerals
    u"в XIX веке",
    u"глава IV",
    u"Людовик XIV",
    u"XXI век",
    u"том III",
    u"Пётр I",
    u"часть II",
    u"Карл V",
    // formulas
    u"E = mc2",
    u"a + b = c",
    u"f(x) = x^2",
    u"sin x",
    u"log n",
    u"O(n log n)",
    // addresses
    u"https://www.debian.org/doc/",
    u"ftp://ftp.debian.org/debian",
    u"user@example.org",
    u"debian-russian@lists.debian.org",
    u"http://example.com/a/b",
    u"root@localhost",
    // code
    u"`printf(\"%d\", x)`",
    u"`exit(0)`",
    u"`a = b`",
    u"`c`",
    u"вызов fork()",
    u"флаг O_RDONLY",
    u"макрос EOF",
    u"`x`",
    u"опция -o",
    u"ключ --help",
    // brands, English words and abbreviations
    u"Linux",
    u"Debian GNU/Linux",
    u"Mozilla Firefox",
    u"Apple",
    u"Microsoft Windows",
    u"Open Source",
    u"TeX",
    u"Mac OS X",
    u"Tom Sawyer",
    u"PHP",
    u"TCP/IP",
    u"HTTP",
    u"OK",
    u"COM-порт",
    u"ACPI",
    u"CPU",
    u"HP",
    u"Cape Town",
    u"Hope",
    u"Top Gear",
    u"Mac",
    u"Ohm",
    u"BBC",
    u"MOCA",
    u"Coca-Cola",
    u"Meta",
};

std::string Name(std::optional<std::size_t> kind) {
  if (!kind) return "legitimate";
  return *kind == Kinds().size() ? "English word with a Cyrillic letter" : Kinds()[*kind].name;
}

// What became of the tokens of one kind.
struct Tally {
  std::size_t planted = 0;
  std::size_t found = 0;
  std::size_t exact = 0;
};

struct Scores {
  std::vector<Tally> kinds = std::vector<Tally>(Kinds().size() + 1);
  std::size_t legitimate = 0;
  std::size_t legitimateChanged = 0;
  std::size_t legitimateReported = 0;

  Tally All() const {
    Tally all;
    for (const Tally& kind : kinds) {
      all.planted += kind.planted;
      all.found += kind.found;
      all.exact += kind.exact;
    }
    return all;
  }
};

// A stretch of a line the corpus knows the truth of.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  std::optional<std::size_t> kind;  // none for legitimate tokens
  std::u16string truth;
};

struct Line {
  std::u16string text;
  std::vector<Span> spans;
  bool aside = false;
};

// The stretch of the line from start to end as the fix writes it, and whether a word it touches
// is reported.
std::pair<std::u16string, bool> Fixed(std::u16string_view text,
                                      const std::vector<lookalike::MixedWord>& words,
                                      std::size_t start, std::size_t end) {
  std::u16string fixed;
  bool reported = false;
  std::size_t at = start;
  for (const lookalike::MixedWord& word : words) {
    const std::size_t wordEnd = word.start + word.length;
    if (wordEnd <= start || word.start >= end) continue;
    reported = true;
    if (!word.Decided() || word.start < start || wordEnd > end) continue;
    fixed += text.substr(at, word.start - at);
    fixed += lookalike::FixedWord(text, word);
    at = wordEnd;
  }
  fixed += text.substr(at, end - at);
  return {fixed, reported};
}

// Tallies the line's spans; writes each that the fix does not get right to misses.
void Score(const Line& line, Scores& scores, std::ostream& misses) {
  const std::vector<lookalike::MixedWord> words = lookalike::FindMixedWords(line.text);
  for (const Span& span : line.spans) {
    const auto [fixed, reported] = Fixed(line.text, words, span.start, span.end);
    if (fixed != span.truth || reported != span.kind.has_value()) {
      misses << Name(span.kind) << '\t' << ToUtf8(fixed) << '\t' << ToUtf8(span.truth) << '\t'
             << (reported ? "reported" : "not reported") << '\t' << ToUtf8(line.text) << '\n';
    }
    if (!span.kind) {
      ++scores.legitimate;
      scores.legitimateChanged += static_cast<std::size_t>(fixed != span.truth);
      scores.legitimateReported += static_cast<std::size_t>(reported);
      continue;
    }
    Tally& tally = scores.kinds[*span.kind];
    ++tally.planted;
    tally.found += static_cast<std::size_t>(reported);
    tally.exact += static_cast<std::size_t>(reported && fixed == span.truth);
  }
}

bool IsWordUnit(char16_t c) { return IsRussianLetter(c) || (c >= u'0' && c <= u'9'); }

// The words of a sentence that are Russian letters only, as [start, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> RussianWords(std::u16string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> words;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsWordUnit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && IsWordUnit(text[i])) ++i;
    const bool bounded = (start == 0 || text[start - 1] == u' ') &&
                         (i == text.size() || std::u16string_view(u" ,.;:!?").find(text[i]) !=
                                                  std::u16string_view::npos);
    const bool letters =
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start),
                    text.begin() + static_cast<std::ptrdiff_t>(i), IsRussianLetter);
    if (bounded && letters) words.emplace_back(start, i);
  }
  return words;
}

// Whether the sentence already holds a word of two alphabets: a real typo, measured apart.
bool HoldsMixedWord(std::u16string_view text) {
  bool cyrillic = false;
  bool latin = false;
  for (const char16_t c : text) {
    if (IsRussianLetter(c)) {
      cyrillic = true;
    } else if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') {
      latin = true;
    } else {
      if (cyrillic && latin) return true;
      cyrillic = latin = false;
    }
  }
  return cyrillic && latin;
}

// Puts the replacement in place of text[start, end) and moves the spans after it.
void Replace(Line& line, std::size_t start, std::size_t end, std::u16string_view replacement,
             Span span) {
  line.text.replace(start, end - start, replacement);
  const std::ptrdiff_t growth =
      static_cast<std::ptrdiff_t>(replacement.size()) - static_cast<std::ptrdiff_t>(end - start);
  for (Span& other : line.spans) {
    if (other.start >= end) {
      other.start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(other.start) + growth);
      other.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(other.end) + growth);
    }
  }
  span.start = start;
  span.end = start + replacement.size();
  line.spans.push_back(std::move(span));
}

// Plants a swap of the kind into one of the sentence's Russian words that it fits; says whether
// one did.
bool PlantKind(Line& line, std::size_t kind, Random& random) {
  const auto words = RussianWords(line.text);
  if (words.empty()) return false;
  if (kind == Kinds().size()) {
    const auto& [typed, truth] =
        kEnglishWithCyrillic[random.Below(std::size(kEnglishWithCyrillic))];
    const std::size_t at = words[random.Below(words.size())].first;
    Replace(line, at, at, std::u16string(typed) + u" ", {0, 0, kind, std::u16string(truth)});
    line.spans.back().end -= 1;
    return true;
  }
  const std::size_t first = random.Below(words.size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    const auto [start, end] = words[(first + w) % words.size()];
    const std::u16string_view word = std::u16string_view(line.text).substr(start, end - start);
    std::optional<Planted> planted = Kinds()[kind].plant(word, random);
    if (!planted) continue;
    Replace(line, start, end, planted->typed, {0, 0, kind, planted->truth});
    return true;
  }
  return false;
}

// Plants a swap of the next kind that fits, the kinds in turn.
void PlantNextKind(Line& line, std::size_t& nextKind, Random& random) {
  const std::size_t kinds = Kinds().size() + 1;
  for (std::size_t tries = 0; tries < kinds; ++tries) {
    const std::size_t kind = (nextKind + tries) % kinds;
    if (PlantKind(line, kind, random)) {
      nextKind = kind + 1;
      return;
    }
  }
}

// Sets a legitimate phrase between two words of the sentence, away from the planted swap.
void SetLegitimate(Line& line, bool aside, Random& random) {
  std::vector<std::size_t> phrases;
  for (std::size_t i = aside ? 1 : 0; i < std::size(kLegitimate); i += 2) phrases.push_back(i);
  const std::u16string_view phrase = kLegitimate[phrases[random.Below(phrases.size())]];
  std::vector<std::size_t> gaps;
  for (std::size_t i = 1; i < line.text.size(); ++i) {
    if (line.text[i] != u' ') continue;
    const bool nearSwap = std::any_of(line.spans.begin(), line.spans.end(), [i](const Span& s) {
      return i + 1 >= s.start && i <= s.end + 1;
    });
    if (!nearSwap) gaps.push_back(i);
  }
  if (gaps.empty()) return;
  const std::size_t at = gaps[random.Below(gaps.size())] + 1;
  Replace(line, at, at, std::u16string(phrase) + u" ",
          {0, 0, std::nullopt, std::u16string(phrase)});
  line.spans.back().end -= 1;
}

std::string Percent(std::size_t part, std::size_t whole) {
  char text[16];
  const double share =
      whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  std::snprintf(text, sizeof text, "%.2f %%", share);
  return text;
}

void PrintTable(const Scores& tuned, const Scores& aside) {
  const auto row = [](const std::string& name, const std::string& a, const std::string& b) {
    std::printf("%-52s %22s %22s\n", name.c_str(), a.c_str(), b.c_str());
  };
  const Tally t = tuned.All();
  const Tally a = aside.All();
  const std::size_t tunedFalse = tuned.legitimateReported;
  const std::size_t asideFalse = aside.legitimateReported;
  row("accuracy of the word decisions", "tuned", "kept aside");
  row("planted swaps", std::to_string(t.planted), std::to_string(a.planted));
  row("precision of reports", Percent(t.found, t.found + tunedFalse),
      Percent(a.found, a.found + asideFalse));
  row("recall", Percent(t.found, t.planted), Percent(a.found, a.planted));
  row("exact fixes", Percent(t.exact, t.planted), Percent(a.exact, a.planted));
  row("legitimate tokens", std::to_string(tuned.legitimate), std::to_string(aside.legitimate));
  row("legitimate tokens changed by fix", std::to_string(tuned.legitimateChanged),
      std::to_string(aside.legitimateChanged));
  row("legitimate tokens reported", std::to_string(tuned.legitimateReported),
      std::to_string(aside.legitimateReported));
  for (std::size_t kind = 0; kind < tuned.kinds.size(); ++kind) {
    const Tally& tk = tuned.kinds[kind];
    const Tally& ak = aside.kinds[kind];
    row("  " + Name(kind) + " (" + std::to_string(tk.planted) + ", " + std::to_string(ak.planted) +
            "): found, exact",
        Percent(tk.found, tk.planted) + " " + Percent(tk.exact, tk.planted),
        Percent(ak.found, ak.planted) + " " + Percent(ak.exact, ak.planted));
  }
}

void WriteCorpus(const std::vector<Line>& lines, const std::string& directory) {
  std::ofstream corpus(directory + "/corpus.txt");
  std::ofstream truth(directory + "/truth.tsv");
  truth << "line\tpart\tkind\ttyped\ttruth\n";
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    corpus << ToUtf8(line.text) << '\n';
    for (const Span& span : line.spans) {
      truth << n + 1 << '\t' << (line.aside ? "aside" : "tuned") << '\t' << Name(span.kind) << '\t'
            << ToUtf8(std::u16string_view(line.text).substr(span.start, span.end - span.start))
            << '\t' << ToUtf8(span.truth) << '\n';
    }
  }
}

// The words of two alphabets already in the texts, and what the tool makes of them, for a
// reader to judge: they have no truth but the reader's.
void ReportRealTypos(const std::vector<std::u16string>& sentences, const std::string& directory) {
  std::ofstream out(directory + "/real-typos.txt");
  std::size_t sentencesWithTypos = 0;
  std::size_t reported = 0;
  std::size_t fixed = 0;
  for (const std::u16string& sentence : sentences) {
    if (!HoldsMixedWord(sentence)) continue;
    ++sentencesWithTypos;
    for (const lookalike::MixedWord& word : lookalike::FindMixedWords(sentence)) {
      ++reported;
      fixed += static_cast<std::size_t>(word.Decided());
      out << ToUtf8(std::u16string_view(sentence).substr(word.start, word.length)) << '\t'
          << (word.Decided() ? ToUtf8(lookalike::FixedWord(sentence, word)) : "?") << '\t'
          << ToUtf8(sentence) << '\n';
    }
  }
  std::printf("%-52s %22zu\n", "sentences with a word of two alphabets", sentencesWithTypos);
  std::printf("%-52s %22zu\n", "  words reported in them", reported);
  std::printf("%-52s %22zu\n", "  of them fixed (see real-typos.txt)", fixed);
}

// What the tool reports in the sentences as they were, without a word of two alphabets: words
// typed in Latin and one-letter words, right or wrong, for a reader to judge.
void ReportUntouched(const std::vector<std::u16string>& sentences, const std::string& directory) {
  std::ofstream out(directory + "/untouched-reports.txt");
  std::size_t reported = 0;
  for (const std::u16string& sentence : sentences) {
    if (HoldsMixedWord(sentence)) continue;
    for (const lookalike::MixedWord& word : lookalike::FindMixedWords(sentence)) {
      ++reported;
      out << ToUtf8(std::u16string_view(sentence).substr(word.start, word.length)) << '\t'
          << (word.Decided() ? ToUtf8(lookalike::FixedWord(sentence, word)) : "?") << '\t'
          << ToUtf8(sentence) << '\n';
    }
  }
  std::printf("%-52s %22zu\n", "reports in the other sentences as they were", reported);
  std::printf("%-52s %22s\n", "  (see untouched-reports.txt)", "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lookalike_accuracy SENTENCES OUTPUT_DIR\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<std::u16string> sentences;
  for (std::string bytes; std::getline(in, bytes);) sentences.push_back(FromUtf8(bytes));
  if (sentences.empty()) {
    std::cerr << "lookalike_accuracy: no sentences in " << argv[1] << "\n";
    return 2;
  }

  // About 6,000 sentences spread over the texts: each with a legitimate phrase, every other one
  // with a swap of the next kind too; two in eight are kept aside.
  constexpr std::size_t kLines = 6000;
  Random random(20261231);
  std::vector<Line> lines;
  std::size_t nextKind = 0;
  const std::size_t step = std::max<std::size_t>(1, sentences.size() / kLines);
  for (std::size_t i = 0; i < sentences.size() && lines.size() < kLines; i += step) {
    if (HoldsMixedWord(sentences[i])) continue;
    Line line{sentences[i], {}, lines.size() % 8 >= 6};
    // The other lines get a word typed in Latin where one fits, those being rare.
    if (lines.size() % 2 == 0) {
      PlantNextKind(line, nextKind, random);
    } else if (!PlantKind(line, KindNamed("Russian word wholly in Latin"), random)) {
      PlantKind(line, KindNamed("one-letter word in Latin"), random);
    }
    SetLegitimate(line, line.aside, random);
    lines.push_back(std::move(line));
  }
  Scores tuned;
  Scores aside;
  std::ofstream misses(std::string(argv[2]) + "/misses.txt");
  for (const Line& line : lines) Score(line, line.aside ? aside : tuned, misses);
  WriteCorpus(lines, argv[2]);
  PrintTable(tuned, aside);
  ReportRealTypos(sentences, argv[2]);
  ReportUntouched(sentences, argv[2]);
  return 0;
}
