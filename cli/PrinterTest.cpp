/*
 * Checks the printers, the summary and PathUri against exact text or parsed JSON. One table of
 * findings feeds the printer tests: the Russian text test compares every row with its expected
 * line, while the others pick rows by index, so new rows belong at the end. PrintedBy runs a
 * printer through Begin, Print, Separator and End to get a whole document. The language is state
 * shared by all tests: the fixture switches it to Russian and back, and the plain tests count on
 * English.
 */
#include "cli/Printer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "cli/Messages.h"

namespace cli {
namespace {

using lookalike::Alphabet;

// The letters stand apart from the finding, whose own list stays empty until a test or WithLetters
// joins them.
struct PrinterCase {
  const char* name;
  Finding finding;
  std::vector<FoundLetter> letters;
  // The whole expected line in Russian, with its line break, so it fits only tests that run under
  // the fixture.
  const char* text;
};

// Nothing is worked out here: alphabet and suggestion must be given so that they agree, with an
// undecided word taking nullopt and an empty suggestion.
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
  // Runs before the test's body, as it must: a printer takes its texts when it is made.
  void SetUp() override { UseLanguage(Language::Russian); }
  // Without this, a plain test run later in the same process would get Russian messages and fail.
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
    // The same printer goes on through all the rows, so letters left over from one finding would
    // show up in the next one's line.
    printer.Print(finding, all);
    expected += test.text;
  }
  EXPECT_EQ(all, expected) << "each finding's line is appended to what is there";
}

TEST(TextPrinter, WritesEnglishWhereTheLanguageIsNotRussian) {
  TextPrinter printer;
  std::string out;
  // A decided word, an undecided one and one with two foreign alphabets. In the last, the letters
  // come as k, ο, a, but the line lists k, a before ο.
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

// Works on a copy, since the table is constant and shared by the tests.
Finding WithLetters(const PrinterCase& test) {
  Finding finding = test.finding;
  finding.letters = test.letters;
  return finding;
}

// The whole output of a printer for some of the cases, each printed apart, as the findings of
// different files are, and put after the one before with the format's separator; after a
// finding of a file that failed, printed and dropped.
std::string PrintedBy(Printer& printer, std::initializer_list<std::size_t> cases) {
  std::string out;
  printer.Begin(out);
  std::string dropped;
  // The dropped text must leave no trace. A printer that counted its findings, or put the comma in
  // by itself after the first, would spoil the document here.
  printer.Print(WithLetters(kCases[1]), dropped);
  bool first = true;
  for (const std::size_t i : cases) {
    // The separator is the caller's to write, and only between two parts: before the first or
    // after the last it would make the JSON invalid.
    if (!first) out += printer.Separator();
    first = false;
    // A fresh string for each finding, so that a printer which looked at what is already in the
    // output would be found out.
    std::string apart;
    printer.Print(WithLetters(kCases[i]), apart);
    out += apart;
  }
  Summary summary;
  summary.filesChecked = 3;
  summary.filesSkippedAsBinary = 1;
  // One file entry whatever the number of cases, even none; filesFailed stays 0.
  summary.filesWithFindings = {{"папка/эссе.txt", cases.size(), cases.size()}};
  summary.findings = cases.size();
  printer.End(summary, out);
  return out;
}

TEST(JsonPrinter, WritesOneDocumentWithEachFindingAndTheSummary) {
  // No finding tests the empty array, one tests that no comma is written, and three test the
  // commas between. The parser throws on a missing or stray comma, so parsing is a check in
  // itself.
  for (const auto cases : {std::initializer_list<std::size_t>{}, {0}, {0, 3, 4}}) {
    JsonPrinter printer;
    const nlohmann::json document = nlohmann::json::parse(PrintedBy(printer, cases));
    // Stops the test if the counts differ.
    ASSERT_EQ(document["findings"].size(), cases.size());
    EXPECT_EQ(document["summary"]["files_checked"], 3);
    EXPECT_EQ(document["summary"]["files_skipped_as_binary"], 1);
    EXPECT_EQ(document["summary"]["findings"], cases.size());
  }
  JsonPrinter printer;
  // Row 0 is decided and row 3 is not, which gives a finding with each field filled and one with
  // nulls.
  const nlohmann::json findings = nlohmann::json::parse(PrintedBy(printer, {0, 3}))["findings"];
  EXPECT_EQ(findings[0]["path"], "папка/эссе.txt");
  EXPECT_EQ(findings[0]["line"], 3);
  EXPECT_EQ(findings[0]["column"], 17);
  EXPECT_EQ(findings[0]["word"], "кoмпании");
  EXPECT_EQ(findings[0]["suggestion"], "компании");
  EXPECT_EQ(findings[0]["alphabet"], "cyrillic");
  // Compared as parsed values, so neither spacing nor the order of keys matters.
  EXPECT_EQ(findings[0]["letters"],
            nlohmann::json::parse(R"([{"letter":"o","alphabet":"latin"}])"));
  EXPECT_EQ(findings[0]["message"],
            "word \"кoмпании\" is written in Cyrillic: \"компании\" (Latin letters: o)");
  EXPECT_TRUE(findings[1]["suggestion"].is_null()) << "an undecided word has no suggestion";
  EXPECT_TRUE(findings[1]["alphabet"].is_null());
}

TEST(SarifPrinter, WritesALogOfOneRunWithRulesResultsAndFixes) {
  SarifPrinter printer("/home/user/проект");
  // Parsing the whole proves that the tail written by End fits the head that Begin cut. The
  // findings' path is relative, so the printer's folder does not change it.
  const nlohmann::json log = nlohmann::json::parse(PrintedBy(printer, {0, 3}));
  EXPECT_EQ(log["version"], "2.1.0");
  const nlohmann::json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"], "lookalike");
  EXPECT_FALSE(run["tool"]["driver"]["version"].get<std::string>().empty());
  // Must hold before the rules and results are indexed below.
  ASSERT_EQ(run["tool"]["driver"]["rules"].size(), 2u);
  ASSERT_EQ(run["results"].size(), 2u);
  const nlohmann::json& fixable = run["results"][0];
  const nlohmann::json& undecided = run["results"][1];
  // The ids are compared within the log, so renaming a rule keeps the test passing as long as
  // results and rules agree.
  EXPECT_EQ(fixable["ruleId"], run["tool"]["driver"]["rules"][0]["id"]);
  EXPECT_EQ(undecided["ruleId"], run["tool"]["driver"]["rules"][1]["id"]);
  EXPECT_EQ(fixable["level"], "error");
  EXPECT_EQ(undecided["level"], "warning");
  const nlohmann::json& location = fixable["locations"][0]["physicalLocation"];
  // Each Cyrillic letter is two bytes and so two escapes, while the slash and «.txt» stay as they
  // are.
  EXPECT_EQ(location["artifactLocation"]["uri"],
            "%D0%BF%D0%B0%D0%BF%D0%BA%D0%B0/%D1%8D%D1%81%D1%81%D0%B5.txt");
  EXPECT_EQ(location["region"]["startLine"], 3);
  EXPECT_EQ(location["region"]["startColumn"], 17);
  // 17 + 8 = 25. Counting bytes would give 32, as seven of the letters take two bytes each.
  EXPECT_EQ(location["region"]["endColumn"], 25) << "the word's eight characters";
  EXPECT_EQ(fixable["message"]["text"],
            "word \"кoмпании\" is written in Cyrillic: \"компании\" (Latin letters: o)");
  const nlohmann::json& replacement = fixable["fixes"][0]["artifactChanges"][0]["replacements"][0];
  EXPECT_EQ(replacement["insertedContent"]["text"], "компании");
  // Applying the fix must replace the marked word and nothing around it.
  EXPECT_EQ(replacement["deletedRegion"], location["region"]);
  EXPECT_FALSE(undecided.contains("fixes")) << "no fix for a word that cannot be decided";
}

TEST(PathUri, IsRelativeToTheCurrentFolderAndPercentEncoded) {
  // The rows cover relative paths, a folder with and without its closing slash, paths outside it,
  // and Windows forms. PathUri looks only at the text, so the Windows rows give the same on any
  // platform and no such file need exist.
  const struct {
    const char* path;
    const char* folder;
    const char* uri;
  } cases[] = {
      {"docs/a.md", "/repo", "docs/a.md"},
      {"./docs/a b.md", "/repo", "docs/a%20b.md"},
      {"/repo/docs/a.md", "/repo", "docs/a.md"},
      {"/repo/docs/a.md", "/repo/", "docs/a.md"},
      {"/elsewhere/a.md", "/repo", "file:///elsewhere/a.md"},
      {"глоссарий.md", "/repo", "%D0%B3%D0%BB%D0%BE%D1%81%D1%81%D0%B0%D1%80%D0%B8%D0%B9.md"},
      {"a%,#?:[].md", "/repo", "a%25%2C%23%3F%3A%5B%5D.md"},
      {"docs\\a.md", "C:\\repo", "docs/a.md"},
      {"C:\\repo\\docs\\a.md", "C:\\repo", "docs/a.md"},
      {"D:\\other\\a b.md", "C:\\repo", "file:///D:/other/a%20b.md"},
  };
  for (const auto& test : cases) EXPECT_EQ(PathUri(test.path, test.folder), test.uri) << test.path;
}

TEST(GithubPrinter, WritesAWorkflowCommandPerFindingEscapedAsGithubAsks) {
  GithubPrinter printer;
  std::string out;
  // The commands follow each other with no separator, as each ends its own line.
  for (const std::size_t i : {0u, 3u}) printer.Print(WithLetters(kCases[i]), out);
  Finding odd = WithLetters(kCases[0]);
  // Holds a comma, a colon, a percent sign and a line break, all of which must be escaped in a
  // property. In the message only the percent sign of the word changes, and its colons stay.
  odd.path = "a,b:c%d\n.txt";
  odd.word = "x%y";
  printer.Print(odd, out);
  EXPECT_EQ(out,
            "::error file=папка/эссе.txt,line=3,col=17,title=lookalike%3A mixed alphabets::word "
            "\"кoмпании\" is written in Cyrillic: \"компании\" (Latin letters: o)\n"
            "::warning file=папка/эссе.txt,line=9,col=1,title=lookalike%3A mixed alphabets::word "
            "\"Qиwi\" mixes alphabets, and which to write it in is unclear (Latin letters: Q, w, "
            "i)\n"
            "::error file=a%2Cb%3Ac%25d%0A.txt,line=3,col=17,title=lookalike%3A mixed "
            "alphabets::word \"x%25y\" is written in Cyrillic: \"компании\" (Latin letters: o)\n");
}

// The numbers are chosen for the Russian plural forms: 21 takes the form of one, 2 and 3 that of a
// few, 5, 11 and 15 that of many. 11 shows that the last digit alone does not decide.
TEST_F(TextPrinterInRussian, SummaryNamesEachFileWithFindingsInTheRightForms) {
  Summary summary;
  summary.filesChecked = 21;
  summary.filesSkippedAsBinary = 2;
  summary.filesFailed = 5;
  summary.filesWithFindings = {{"a.txt", 1, 1}, {"b.txt", 3, 2}, {"c.txt", 11, 5}};
  summary.findings = 15;
  EXPECT_EQ(SummaryText(summary),
            "Проверен 21 файл, пропущено 2 двоичных файла, 5 файлов не удалось прочитать\n"
            "  a.txt: 1 находка в 1 слове\n"
            "  b.txt: 3 находки в 2 словах\n"
            "  c.txt: 11 находок в 5 словах\n"
            "Всего 15 находок\n");
  // The values follow the order of Summary's fields: checked, skipped, failed, files, findings.
  // Zero skipped and failed files are left out of the line, and zero findings get a sentence of
  // their own.
  EXPECT_EQ(SummaryText(Summary{2, 0, 0, {}, 0}), "Проверено 2 файла\nНичего не найдено\n");
  // Takes effect at once, because SummaryText looks its texts up on each call, whereas a printer
  // keeps those it was made with.
  UseLanguage(Language::English);
  EXPECT_EQ(SummaryText(Summary{1, 1, 0, {{"a.txt", 1, 1}}, 1}),
            "1 file checked, 1 binary file skipped\n  a.txt: 1 finding in 1 word\n1 finding in "
            "all\n");
}

}  // namespace
}  // namespace cli
