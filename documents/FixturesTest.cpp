// Documents made by LibreOffice and pandoc (testdata/make-fixtures.sh), with Latin letters
// planted in Russian words: each read as a reader sees it, and fixed in exactly those letters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "documents/Document.h"
#include "documents/DocumentTesting.h"
#include "documents/RtfTokenizer.h"
#include "documents/Unicode.h"
#include "lookalike/Words.h"

#ifndef _WIN32
#include <gumbo.h>
#endif

namespace documents {
namespace {

using testing::Fixed;
using testing::Fixture;

// Runs three checks on each fixture: its text equals a stored text file, its mixed words stand
// where the tables say, and a fix changes them and nothing else. Each test reads the fixture anew,
// so none depends on another. PlantedIn turns the word finder's offsets into the lines and columns
// of the tables, and StructureOf lists what is not text, to be compared before and after a fix.
// The HTML and PDF cases are built only outside Windows.
struct Planted {
  std::size_t line;
  // Line and column both start at 1; the column counts UTF-16 units, as the document's text does.
  std::size_t column;
  std::string word;
  std::string fixed;
  // EXPECT_EQ compares whole vectors of these and needs the operator.
  bool operator==(const Planted&) const = default;
};

// GoogleTest finds this overload through the type's namespace and prints a failure as "3:6
// кoмпания → компания" instead of raw bytes.
void PrintTo(const Planted& p, std::ostream* os) {
  *os << p.line << ":" << p.column << " " << p.word << " → " << p.fixed;
}

struct FixtureCase {
  const char* file;
  Format format;
  // In the order of the text, since the list is compared element by element.
  std::vector<Planted> planted;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

std::vector<Planted> PlantedIn(std::u16string_view text) {
  std::vector<Planted> found;
  for (const lookalike::MixedWord& word : lookalike::FindMixedWords(text)) {
    const std::u16string_view before = text.substr(0, word.start);
    // When no newline is found, rfind returns npos, and adding 1 wraps round to 0. With a newline
    // at 7 and a word at 9, the line starts at 8 and the column is 9 - 8 + 1 = 2.
    const std::size_t lineStart = before.rfind(u'\n') + 1;  // 0 on the first line
    found.push_back({static_cast<std::size_t>(std::count(before.begin(), before.end(), u'\n')) + 1,
                     word.start - lineStart + 1, Utf8(text.substr(word.start, word.length)),
                     Utf8(lookalike::FixedWord(text, word))});
  }
  return found;
}

// What a file is besides its text: RTF's groups and control words but for \u, HTML's elements
// and attributes but for alt.
std::vector<std::string> StructureOf(const std::string& bytes, Format format) {
  // Stays empty for a format without a branch below, so two such files compare as equal.
  std::vector<std::string> structure;
  if (format == Format::Rtf) {
    rtf::Tokenizer tokenizer(bytes);
    rtf::Token token;
    while (tokenizer.Next(token)) {
      const bool text = token.kind == rtf::Token::Kind::Text ||
                        token.kind == rtf::Token::Kind::Hex ||
                        (token.kind == rtf::Token::Kind::ControlWord && token.word == "u");
      // The token's source bytes are kept, not just its word, so a change in how it is written
      // shows as well.
      if (!text) structure.push_back(bytes.substr(token.begin, token.end - token.begin));
    }
  }
#ifndef _WIN32
  if (format == Format::Html) {
    // The bytes go in undecoded, even for the windows-1251 and KOI8-R pages; text nodes are not
    // collected, so misread letters in them do not matter.
    GumboOutput* output = gumbo_parse(bytes.c_str());
    std::vector<const GumboNode*> nodes{output->root};
    while (!nodes.empty()) {
      const GumboNode* node = nodes.back();
      nodes.pop_back();
      if (node->type != GUMBO_NODE_ELEMENT) continue;
      structure.push_back(gumbo_normalized_tagname(node->v.element.tag));
      const GumboVector& attributes = node->v.element.attributes;
      for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        // A fix may rewrite an alt text, so its value must not take part in the comparison.
        if (std::string(attribute->name) != "alt") {
          structure.push_back(std::string(attribute->name) + "=" + attribute->value);
        }
      }
      // Children are pushed last to first, so that the stack gives them back in document order.
      // Counting down to 1 and indexing with i - 1 keeps the unsigned index from wrapping.
      for (unsigned i = node->v.element.children.length; i > 0; --i) {
        nodes.push_back(static_cast<const GumboNode*>(node->v.element.children.data[i - 1]));
      }
    }
    // The list holds copies of the names and values, so the tree can be freed before it is
    // returned.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
#endif
  return structure;
}

class Fixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Fixtures, TextIsWhatAReaderSees) {
  const std::unique_ptr<Document> document = Read(GetParam().format, Fixture(GetParam().file));
  // The expected text lies beside the fixture under its full name plus ".txt", as in
  // "pandoc.rtf.txt".
  EXPECT_EQ(Utf8(document->Text()), Fixture(std::string(GetParam().file) + ".txt"));
}

TEST_P(Fixtures, PlantedWordsAreFoundWhereTheyAre) {
  const std::unique_ptr<Document> document = Read(GetParam().format, Fixture(GetParam().file));
  // The whole list is compared, so a word found by mistake fails the test just as a missed one
  // does.
  EXPECT_EQ(PlantedIn(document->Text()), GetParam().planted);
}

TEST_P(Fixtures, FixChangesThePlantedLettersOnly) {
  const FixtureCase& c = GetParam();
  const std::string original = Fixture(c.file);
  const std::unique_ptr<Document> document = Read(c.format, original);
  // A format that cannot be written has to refuse the fix with DocumentError; there is no output
  // to check after that.
  if (!document->Writable()) {
    EXPECT_THROW(Fixed(*document), DocumentError);
    return;
  }
  const std::string fixed = Fixed(*document);
  const std::unique_ptr<Document> again = Read(c.format, fixed);
  // The expected text comes from fixing the original's plain text, so the file must read back
  // exactly as if the letters had been replaced there.
  EXPECT_EQ(again->Text(), lookalike::FixMixedWords(document->Text()));
  EXPECT_EQ(StructureOf(fixed, c.format), StructureOf(original, c.format));
  EXPECT_EQ(Fixed(*again), fixed) << "a second fix changes more";
}

// One table serves three pages in different encodings: positions are taken in the decoded text, so
// the page's encoding must not shift them.
const std::vector<Planted> kLibreOfficeHtml = {
    {1, 9, "кoлонтитул", "колонтитул"}, {2, 1, "Глaва", "Глава"},    {3, 6, "кoмпания", "компания"},
    {3, 37, "Крaткость", "Краткость"},  {4, 1, "пеpвый", "первый"},  {6, 1, "ячeйка", "ячейка"},
    {11, 8, "сноскa", "сноска"},        {12, 8, "пoдвал", "подвал"},
};

// GoogleTest accepts only ASCII letters, digits and underscores in a test's name, and names must
// differ within a suite: "pandoc.rtf" becomes "pandoc_rtf".
std::string NameOf(const ::testing::TestParamInfo<FixtureCase>& row) {
  std::string name = row.param.file;
  for (char& c : name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Positions depend on the order in which a format's reader gives the parts: "пoдвал" is at 2:8
// here, at 12:8 in the HTML table and at 13:8 in the PDF one.
INSTANTIATE_TEST_SUITE_P(Rtf, Fixtures,
                         ::testing::Values(FixtureCase{"libreoffice.rtf",
                                                       Format::Rtf,
                                                       {{1, 9, "кoлонтитул", "колонтитул"},
                                                        {2, 8, "пoдвал", "подвал"},
                                                        {3, 1, "Глaва", "Глава"},
                                                        {4, 6, "кoмпания", "компания"},
                                                        {4, 37, "Крaткость", "Краткость"},
                                                        {5, 8, "сноскa", "сноска"},
                                                        {6, 5, "замечаниe", "замечание"},
                                                        {7, 1, "пеpвый", "первый"},
                                                        {9, 1, "ячeйка", "ячейка"},
                                                        {12, 1, "Нaдпись", "Надпись"},
                                                        {13, 1, "Описаниe", "Описание"}}},
                                           FixtureCase{"pandoc.rtf",
                                                       Format::Rtf,
                                                       {{1, 1, "Глaва", "Глава"},
                                                        {2, 7, "вcё", "всё"},
                                                        {2, 27, "Крaткостью", "Краткостью"},
                                                        {3, 8, "сноскa", "сноска"},
                                                        {4, 3, "пеpвый", "первый"},
                                                        {8, 1, "ячeйка", "ячейка"}}}),
                         NameOf);

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Html, Fixtures,
    ::testing::Values(FixtureCase{"libreoffice.html", Format::Html, kLibreOfficeHtml},
                      FixtureCase{"libreoffice-windows-1251.html", Format::Html, kLibreOfficeHtml},
                      FixtureCase{"libreoffice-koi8-r.html", Format::Html, kLibreOfficeHtml},
                      FixtureCase{"pandoc.html",
                                  Format::Html,
                                  {{2, 1, "Глaва", "Глава"},
                                   {3, 7, "вcё", "всё"},
                                   {3, 27, "Крaткостью", "Краткостью"},
                                   {4, 1, "пеpвый", "первый"},
                                   {8, 1, "ячeйка", "ячейка"},
                                   {10, 1, "Описаниe", "Описание"},
                                   {11, 1, "Описаниe", "Описание"},
                                   {13, 7, "сноскa", "сноска"}}}),
    NameOf);

// The PDF module is built beside the program, not beside this test.
class PdfModule : public ::testing::Environment {
 public:
  // GoogleTest calls this once before the first test, so the folder is set by the time a PDF is
  // read.
  void SetUp() override { UsePdfModuleFrom(LOOKALIKE_PDF_MODULE_FOLDER); }
};
// The initializer registers the environment while statics are set up, before the tests run.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const kPdfModule = ::testing::AddGlobalTestEnvironment(new PdfModule);

// PDF is never written back, so these cases exercise the refusal in
// FixChangesThePlantedLettersOnly, while the other two tests run as for any format.
INSTANTIATE_TEST_SUITE_P(Pdf, Fixtures,
                         ::testing::Values(FixtureCase{"libreoffice.pdf",
                                                       Format::Pdf,
                                                       {{1, 9, "кoлонтитул", "колонтитул"},
                                                        {2, 1, "Глaва", "Глава"},
                                                        {3, 6, "кoмпания", "компания"},
                                                        {3, 37, "Крaткость", "Краткость"},
                                                        {4, 3, "пеpвый", "первый"},
                                                        {6, 1, "ячeйка", "ячейка"},
                                                        {8, 1, "Нaдпись", "Надпись"},
                                                        {12, 7, "сноскa", "сноска"},
                                                        {13, 8, "пoдвал", "подвал"}}}),
                         NameOf);
#endif

}  // namespace
}  // namespace documents
