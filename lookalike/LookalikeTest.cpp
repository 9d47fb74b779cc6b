/*
 * Tests the exchange of look-alike letters, the membership test and the count, on Windows-1251
 * bytes and on UTF-16 units. The strings are first checked against a table of numeric codes, and
 * the later tests then use them as known input. Worked examples and edge cases come next: empty
 * strings, repeated letters, long alphabets and long texts. The typed tests at the end draw random
 * texts and compare the three functions with one another, reaching the strings of each encoding
 * through Strings.
 */
#include "lookalike/Lookalike.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

namespace lookalike {
namespace {

// The strings as the window holds them, in both encodings.
const std::u16string kRusSimilar16 = u"ехаросЕНХАРОСКМТ";
const std::u16string kLatSimilar16 = u"exapocEHXAPOCKMT";
const std::u16string kLatLetters16 = u"qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
// "ехаросЕНХАРОСКМТ" in Windows-1251
const std::string kRusSimilar1251 =
    "\xE5\xF5\xE0\xF0\xEE\xF1\xC5\xCD\xD5\xC0\xD0\xCE\xD1\xCA\xCC\xD2";
const std::string kLatSimilar1251 = "exapocEHXAPOCKMT";
const std::string kLatLetters1251 = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";

// One look-alike pair by its codes. The single lat serves both encodings, because Latin letters
// have the same codes in Windows-1251 and UTF-16.
struct Pair {
  char16_t rus;
  unsigned char rus1251;
  char16_t lat;
};

// Given as numbers, so that a letter typed from the wrong alphabet in the strings above shows up
// as a mismatch.
constexpr Pair kPairs[16] = {
    {0x0435, 0xE5, 'e'}, {0x0445, 0xF5, 'x'}, {0x0430, 0xE0, 'a'}, {0x0440, 0xF0, 'p'},
    {0x043E, 0xEE, 'o'}, {0x0441, 0xF1, 'c'}, {0x0415, 0xC5, 'E'}, {0x041D, 0xCD, 'H'},
    {0x0425, 0xD5, 'X'}, {0x0410, 0xC0, 'A'}, {0x0420, 0xD0, 'P'}, {0x041E, 0xCE, 'O'},
    {0x0421, 0xD1, 'C'}, {0x041A, 0xCA, 'K'}, {0x041C, 0xCC, 'M'}, {0x0422, 0xD2, 'T'},
};

TEST(LookalikePairs, StringsHoldThePairsByCode) {
  ASSERT_EQ(kRusSimilar16.size(), 16u);
  ASSERT_EQ(kRusSimilar1251.size(), 16u);
  for (std::size_t j = 0; j < 16; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(kRusSimilar16[j], kPairs[j].rus);
    // Where char is signed, the byte 0xE5 is -27, so the cast is needed to compare it with 229.
    EXPECT_EQ(static_cast<unsigned char>(kRusSimilar1251[j]), kPairs[j].rus1251);
    EXPECT_EQ(kLatSimilar16[j], kPairs[j].lat);
    EXPECT_EQ(static_cast<char16_t>(kLatSimilar1251[j]), kPairs[j].lat);
  }
}

TEST(LookalikePairs, EachPairExchangesBothWaysInBothEncodings) {
  for (const Pair& pair : kPairs) {
    std::u16string text16(1, pair.rus);
    ReplaceSimilar(text16, kRusSimilar16, kLatSimilar16);
    EXPECT_EQ(text16, std::u16string(1, pair.lat));
    ReplaceSimilar(text16, kLatSimilar16, kRusSimilar16);
    EXPECT_EQ(text16, std::u16string(1, pair.rus));

    std::string text1251(1, static_cast<char>(pair.rus1251));
    ReplaceSimilar(text1251, kRusSimilar1251, kLatSimilar1251);
    EXPECT_EQ(text1251, std::string(1, static_cast<char>(pair.lat)));
    ReplaceSimilar(text1251, kLatSimilar1251, kRusSimilar1251);
    EXPECT_EQ(text1251, std::string(1, static_cast<char>(pair.rus1251)));
  }
}

// Every Windows-1251 byte: Latin exactly on 0x41-0x5A and 0x61-0x7A, and each exchange moves
// exactly the bytes of its pairs.
TEST(LookalikeBytes, EveryByteIsClassifiedAndExchangedByTheTables) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char byte = static_cast<char>(code);
    const bool latin = (code >= 0x41 && code <= 0x5A) || (code >= 0x61 && code <= 0x7A);
    EXPECT_EQ(IsLatChar(byte, kLatLetters1251), latin);
    EXPECT_EQ(CountLat(std::string(3, byte), kLatLetters1251), latin ? 3u : 0u);

    // Bytes in no pair keep these starting values, so the checks below also cover that other bytes
    // stay.
    char toLat = byte;
    char toRus = byte;
    for (const Pair& pair : kPairs) {
      if (code == pair.rus1251) toLat = static_cast<char>(pair.lat);
      if (code == pair.lat) toRus = static_cast<char>(pair.rus1251);
    }
    std::string text(1, byte);
    ReplaceSimilar(text, kRusSimilar1251, kLatSimilar1251);
    EXPECT_EQ(text, std::string(1, toLat));
    text.assign(1, byte);
    ReplaceSimilar(text, kLatSimilar1251, kRusSimilar1251);
    EXPECT_EQ(text, std::string(1, toRus));
  }
}

enum class Direction { kRusToLat, kLatToRus };

struct Example {
  const char* name;
  std::u16string text;
  Direction direction;
  std::u16string expected;
  // Counted after the exchange over the whole Latin alphabet, so letters that have no pair are
  // included.
  std::size_t latinAfter;
};

// Rows print by name, which keeps test listings short.
void PrintTo(const Example& row, std::ostream* out) { *out << row.name; }

// In "kKyBi" only the capital K is in the table, so k, y, B and i remain and the count is 4. In
// the row on case the small letters have no pair, so only K, M, H and T are counted.
const Example kExamples[] = {
    {"MamaKeepsLowerCaseEm", u"\u041C\u0430\u043C\u0430", Direction::kRusToLat, u"Ma\u043Ca", 3},
    {"HelloKeepsBothEls", u"Hello", Direction::kLatToRus, u"\u041D\u0435ll\u043E", 2},
    {"EmptyText", u"", Direction::kRusToLat, u"", 0},
    {"BreaksDigitsAndPunctuationStay", u"1, 2!\r\n\t-\u2014\u00AB\u00BB", Direction::kRusToLat,
     u"1, 2!\r\n\t-\u2014\u00AB\u00BB", 0},
    {"CaseIsKeptApart", u"\u041A\u043A\u041C\u043C\u041D\u043D\u0422\u0442", Direction::kRusToLat,
     u"K\u043AM\u043CH\u043DT\u0442", 4},
    {"LatinKIsCountedNotExchanged", u"kKyBi", Direction::kLatToRus, u"k\u041AyBi", 4},
    {"OutsideBothTablesStays", u"\u00E9\u03B1\U0001F600\u0451", Direction::kRusToLat,
     u"\u00E9\u03B1\U0001F600\u0451", 0},
};

class LookalikeExample : public ::testing::TestWithParam<Example> {};

TEST_P(LookalikeExample, ExchangesAndCountsInUtf16) {
  const Example& example = GetParam();
  std::u16string text = example.text;
  if (example.direction == Direction::kRusToLat) {
    ReplaceSimilar(text, kRusSimilar16, kLatSimilar16);
  } else {
    ReplaceSimilar(text, kLatSimilar16, kRusSimilar16);
  }
  EXPECT_EQ(text, example.expected);
  EXPECT_EQ(CountLat(text, kLatLetters16), example.latinAfter);
}

// GoogleTest needs parameter names that are unique and free of spaces and punctuation, so a new
// row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Examples, LookalikeExample, ::testing::ValuesIn(kExamples),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LookalikeBytes, WorkedExamplesInWindows1251) {
  std::string mama = "\xCC\xE0\xEC\xE0";  // "Мама"
  ReplaceSimilar(mama, kRusSimilar1251, kLatSimilar1251);
  // The literal is split because a hex escape takes every hex digit that follows: \xEC and a in
  // one piece would be read as \xECa.
  EXPECT_EQ(mama,
            "Ma\xEC"
            "a");
  EXPECT_EQ(CountLat(mama, kLatLetters1251), 3u);

  std::string hello = "Hello";
  ReplaceSimilar(hello, kLatSimilar1251, kRusSimilar1251);
  EXPECT_EQ(hello, "\xCD\xE5ll\xEE");  // "Неllо": both l stay Latin
  EXPECT_EQ(CountLat(hello, kLatLetters1251), 2u);
}

// The window's fields are empty until it is shown.
TEST(LookalikeEmptyStrings, ChangeNothingAndCountNothing) {
  std::u16string text = u"Hello, \u041C\u0430\u043C\u0430";
  const std::u16string before = text;
  // With no pairs ReplaceSimilar returns before it reads find[0], and CountLat returns 0 before it
  // asks for the first run.
  ReplaceSimilar(text, std::u16string(), std::u16string());
  EXPECT_EQ(text, before);
  EXPECT_EQ(CountLat(text, std::u16string()), 0u);
  EXPECT_FALSE(IsLatChar(u'a', std::u16string()));

  std::string bytes = "Hello";
  ReplaceSimilar(bytes, std::string(), std::string());
  EXPECT_EQ(bytes, "Hello");
  EXPECT_EQ(CountLat(bytes, std::string()), 0u);
}

// Every UTF-16 code against alphabets of every length around the sixteen letters compared at
// once, with codes that differ from others by one bit or sit at the ends of the range.
TEST(LookalikeArbitraryStrings, IsLatCharFindsEveryCodeOfAnyAlphabet) {
  using namespace std::string_literals;
  // The s suffix keeps the length, so the leading U+0000 is part of the pool; a plain literal
  // would convert to an empty string.
  const std::u16string pool = u"\u0000\uFFFF\u8000\u7FFF\u0001\u0101aA\u0430\u0100\uFFFEz"s;
  // Lengths 0 to 40 cover zero, one and two full blocks of sixteen, with and without letters left
  // over for the plain search.
  for (std::size_t length = 0; length <= 40; ++length) {
    std::u16string alphabet;
    for (std::size_t k = 0; k < length; ++k) {
      // Steps of 7 visit all 12 codes before repeating. From k = 24 on each code is raised by one,
      // and the cast wraps: k = 31 takes U+FFFF and gives U+0000.
      alphabet += static_cast<char16_t>(pool[(k * 7) % pool.size()] + k / 24);
    }
    // The counter is wider than the code, since a 16-bit one would wrap after 0xFFFF and loop
    // forever.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
      const auto c = static_cast<char16_t>(code);
      const bool expected = std::find(alphabet.begin(), alphabet.end(), c) != alphabet.end();
      ASSERT_EQ(IsLatChar(c, alphabet), expected) << "code " << code << ", length " << length;
    }
  }
}

TEST(LookalikeArbitraryStrings, FirstIndexOfARepeatedLetterWinsAndExtraLettersAreIgnored) {
  std::string text = "abcd";
  // Only min(3, 2) = 2 pairs count: both are for a, the first gives 1, and b has no replacement
  // left.
  ReplaceSimilar(text, std::string("aab"), std::string("12"));
  EXPECT_EQ(text, "1bcd");
}

TEST(LookalikeArbitraryStrings, MoreThanSixteenPairsExchangeAsWell) {
  std::string find;
  std::string replacement;
  // Twenty-six letters and the repeated a make 27 pairs, over the limit of sixteen, so this goes
  // through ExchangeByTable.
  for (char c = 'a'; c <= 'z'; ++c) {
    find += c;
    replacement += static_cast<char>(c - 'a' + 'A');
  }
  find += 'a';  // repeated: the first index still wins
  replacement += '!';
  std::string text = "hello, world";
  ReplaceSimilar(text, find, replacement);
  EXPECT_EQ(text, "HELLO, WORLD");
}

// Long texts, so that counting crosses the chunks it adds up in, for every shape of alphabet.
TEST(LookalikeArbitraryStrings, LongTextsCountEveryMatch) {
  std::string everyByte;
  for (int code = 0; code < 256; ++code) everyByte += static_cast<char>(code);
  // Every character matches, which fills the narrow counter: a chunk is 255 bytes or 65,535 units,
  // and one more match would wrap it to 0.
  const std::string bytes(300'000, '\xFF');
  // All 256 codes form one run, which is passed as both runs; a match in both must still count
  // once.
  EXPECT_EQ(CountLat(bytes, everyByte), bytes.size());
  EXPECT_EQ(CountLat(bytes, std::string("\xFF")), bytes.size());
  EXPECT_EQ(CountLat(bytes, std::string("\xFE")), 0u);

  const std::u16string units(200'000, u'\xFFFF');
  EXPECT_EQ(CountLat(units, std::u16string(u"\xFFFF")), units.size());
  EXPECT_EQ(CountLat(units, std::u16string{u'\0', u'\xFFFF'}), units.size());
  const std::u16string latin(70'000, u'z');
  EXPECT_EQ(CountLat(latin, kLatLetters16), latin.size());
}

// Random texts drawn from an alphabet that holds every interesting kind of character.
template <class CharT>
std::basic_string<CharT> RandomText(std::mt19937& random, const std::basic_string<CharT>& pool,
                                    std::size_t length) {
  // Both bounds are included, hence size - 1; the pool must not be empty, or this would wrap.
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::basic_string<CharT> text(length, CharT{});
  for (CharT& c : text) c = pool[pick(random)];
  return text;
}

// Left undefined, so that a character type without its own set of strings below does not compile.
template <class CharT>
struct Strings;

template <>
struct Strings<char> {
  static std::string Rus() { return kRusSimilar1251; }
  static std::string Lat() { return kLatSimilar1251; }
  static std::string Letters() { return kLatLetters1251; }
  static std::string Pool() {
    std::string pool;
    for (int code = 0; code < 256; ++code) pool += static_cast<char>(code);
    return pool;
  }
};

template <>
struct Strings<char16_t> {
  static std::u16string Rus() { return kRusSimilar16; }
  static std::u16string Lat() { return kLatSimilar16; }
  static std::u16string Letters() { return kLatLetters16; }
  static std::u16string Pool() {
    std::u16string pool = kRusSimilar16 + kLatLetters16 +
                          u"\u0439\u0446\u0443\u043A\u043D\u0433\u0451\u0401 \r\n\t.,!?0123"
                          u"\u00A0\u00AD\u200B\u200F\u2028\u0301\u03B1\u00E9\uFFFD\0";
    pool += u"\U0001F600";  // both halves of a surrogate pair, each on its own in places
    return pool;
  }
};

template <class CharT>
class LookalikeProperty : public ::testing::Test {};

using CharTypes = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(LookalikeProperty, CharTypes);

TYPED_TEST(LookalikeProperty, HoldOnRandomTexts) {
  using S = Strings<TypeParam>;
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 random(20261215);
  for (int round = 0; round < 500; ++round) {
    const auto original = RandomText(random, S::Pool(), static_cast<std::size_t>(round));
    const std::size_t latinBefore = CountLat(original, S::Letters());
    // IsLatChar is a plain membership test, so with Rus() it counts the Cyrillic letters that will
    // turn Latin.
    const std::size_t exchangeable = static_cast<std::size_t>(std::count_if(
        original.begin(), original.end(), [](TypeParam c) { return IsLatChar(c, S::Rus()); }));

    auto text = original;
    ReplaceSimilar(text, S::Rus(), S::Lat());
    ASSERT_EQ(text.size(), original.size());
    EXPECT_EQ(CountLat(text, S::Letters()), latinBefore + exchangeable);

    ReplaceSimilar(text, S::Lat(), S::Rus());
    ASSERT_EQ(text.size(), original.size());
    const bool heldLatLookalikes = std::any_of(original.begin(), original.end(),
                                               [](TypeParam c) { return IsLatChar(c, S::Lat()); });
    if (!heldLatLookalikes) {
      EXPECT_EQ(text, original);
    }
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (!IsLatChar(original[k], S::Lat())) continue;
      // A Latin look-alike is untouched by the first exchange and made Cyrillic by the second, so
      // it ends as the letter at the same index: an original H becomes Н.
      EXPECT_EQ(text[k], S::Rus()[S::Lat().find(original[k])]);
    }
  }
}

// Alphabets of any shape count the same as asking IsLatChar of every character.
TYPED_TEST(LookalikeProperty, CountAgreesWithIsLatCharForAnyAlphabet) {
  using S = Strings<TypeParam>;
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    // Lengths 0 to 8, with repeats possible, let alphabets of no, one, two or more runs come up,
    // so both ways of counting can be reached.
    const auto alphabet = RandomText(random, S::Pool(), static_cast<std::size_t>(round % 9));
    const auto text = RandomText(random, S::Pool(), 200);
    const auto expected = static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [&](TypeParam c) { return IsLatChar(c, alphabet); }));
    EXPECT_EQ(CountLat(text, alphabet), expected);
  }
}

}  // namespace
}  // namespace lookalike
