#include "cli/Printer.h"

#include <gtest/gtest.h>

#include <vector>

#include "cli/Messages.h"

namespace cli {
namespace {

using lookalike::Alphabet;

struct PrinterCase {
  const char* name;
  Finding finding;
  std::vector<FoundLetter> letters;
  const char* text;
};

Finding At(std::size_t line, std::size_t column, std::string_view word,
           std::optional<Alphabet> alphabet, std::string_view suggestion) {
  Finding finding;
  finding.path = "папка/эссе.txt";
  finding.line = line;
  finding.column = column;
  finding.word = word;
  finding.alphabet = alphabet;
  finding.suggestion = suggestion;
  return finding;
}

// The letters are listed by alphabet, Cyrillic, Latin, then Greek, whatever their order in the
// word.
const PrinterCase kCases[] = {
    {"decided for Cyrillic",
     At(3, 17, "кoмпании", Alphabet::Cyrillic, "компании"),
     {{"o", Alphabet::Latin}},
     "папка/эссе.txt:3:17: слово «кoмпании» пишется кириллицей: «компании» (латинские буквы: o)\n"},
    {"decided for Latin",
     At(2, 1, "ХIХ", Alphabet::Latin, "XIX"),
     {{"Х", Alphabet::Cyrillic}, {"Х", Alphabet::Cyrillic}},
     "папка/эссе.txt:2:1: слово «ХIХ» пишется латиницей: «XIX» (кириллические буквы: Х, Х)\n"},
    {"decided for Greek",
     At(1, 2, "αλφа", Alphabet::Greek, "αλφα"),
     {{"а", Alphabet::Cyrillic}},
     "папка/эссе.txt:1:2: слово «αλφа» пишется греческими буквами: «αλφα» (кириллические "
     "буквы: а)\n"},
    {"undecided",
     At(9, 1, "Qиwi", std::nullopt, ""),
     {{"Q", Alphabet::Latin}, {"w", Alphabet::Latin}, {"i", Alphabet::Latin}},
     "папка/эссе.txt:9:1: в слове «Qиwi» смешаны алфавиты, и не ясно, каким его писать "
     "(латинские буквы: Q, w, i)\n"},
    {"letters of two alphabets",
     At(12, 40, "kοтa", Alphabet::Cyrillic, "кота"),
     {{"k", Alphabet::Latin}, {"ο", Alphabet::Greek}, {"a", Alphabet::Latin}},
     "папка/эссе.txt:12:40: слово «kοтa» пишется кириллицей: «кота» (латинские буквы: k, a; "
     "греческие буквы: ο)\n"},
    {"a letter of another script",
     At(4, 1, "кօт", Alphabet::Cyrillic, "кот"),
     {{"օ", std::nullopt}},
     "папка/эссе.txt:4:1: слово «кօт» пишется кириллицей: «кот» (другие знаки: օ)\n"},
    {"a zero-width character",
     At(5, 3, "при\u200Bвет", std::nullopt, ""),
     {{"U+200B", std::nullopt}},
     "папка/эссе.txt:5:3: в слове «при\u200Bвет» есть знаки не из его алфавита (другие знаки: "
     "U+200B)\n"},
};

class TextPrinterInRussian : public testing::Test {
 protected:
  void SetUp() override { UseLanguage(Language::Russian); }
  void TearDown() override { UseLanguage(Language::English); }
};

TEST_F(TextPrinterInRussian, WritesALinePerFindingWithItsPlaceVerdictAndLetters) {
  TextPrinter printer;
  std::string all;
  std::string expected;
  for (const PrinterCase& test : kCases) {
    Finding finding = test.finding;
    finding.letters = test.letters;
    std::string out;
    printer.Print(finding, out);
    EXPECT_EQ(out, test.text) << test.name;
    printer.Print(finding, all);
    expected += test.text;
  }
  EXPECT_EQ(all, expected) << "each finding's line is appended to what is there";
}

TEST(TextPrinter, WritesEnglishWhereTheLanguageIsNotRussian) {
  TextPrinter printer;
  std::string out;
  for (const PrinterCase& test : {kCases[0], kCases[3], kCases[4]}) {
    Finding finding = test.finding;
    finding.letters = test.letters;
    printer.Print(finding, out);
  }
  EXPECT_EQ(out,
            "папка/эссе.txt:3:17: word \"кoмпании\" is written in Cyrillic: \"компании\" (Latin "
            "letters: o)\n"
            "папка/эссе.txt:9:1: word \"Qиwi\" mixes alphabets, and which to write it in is "
            "unclear (Latin letters: Q, w, i)\n"
            "папка/эссе.txt:12:40: word \"kοтa\" is written in Cyrillic: \"кота\" (Latin letters: "
            "k, a; Greek letters: ο)\n");
}

}  // namespace
}  // namespace cli
