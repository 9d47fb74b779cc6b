/*
 * Checks the catalogue lookup, the filling of {} and the choice of a language from a list. The
 * Russian cases read the catalogue built into the program, so a changed translation in it has to
 * be changed here too. They also take document errors through documents::Read and MessageOf, which
 * joins the messages to the document readers.
 */
#include "cli/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "cli/DocumentFiles.h"

namespace cli {
namespace {

// The language is shared by the whole process, so TearDown puts English back even where a test has
// switched it, and the tests that follow start from the default.
class InRussian : public testing::Test {
 protected:
  void SetUp() override { UseLanguage(Language::Russian); }
  void TearDown() override { UseLanguage(Language::English); }
};

TEST_F(InRussian, MessagesComeFromTheCatalogueAndUnknownOnesStayEnglish) {
  EXPECT_EQ(Tr("unknown encoding: {}"), "неизвестная кодировка: {}");
  EXPECT_EQ(ErrnoText(ENOENT), "нет такого файла");
  EXPECT_EQ(ErrnoText(EISDIR), "это папка");
  EXPECT_EQ(Tr("not in the catalogue"), "not in the catalogue");
  UseLanguage(Language::English);
  EXPECT_EQ(Tr("unknown encoding: {}"), "unknown encoding: {}");
  EXPECT_EQ(ErrnoText(EACCES), "permission denied");
}

// The documents' errors come in English, for the catalogue to put in the user's language; what
// a library said of the error stays as it said it.
TEST_F(InRussian, ADocumentsErrorIsInTheLanguageInUseAndItsDetailAsItIs) {
  const auto messageOf = [](documents::Format format, const std::string& bytes) {
    try {
      documents::Read(format, bytes);
    } catch (const documents::DocumentError& error) {
      return MessageOf(error);
    }
    // Returned when nothing was thrown, so that a file read by mistake fails the comparison with a
    // plain word.
    return std::string("read");
  };
  EXPECT_EQ(messageOf(documents::Format::Rtf, "plain text"),
            "файл не начинается с {\\rtf: это не RTF");
  const std::string zip = messageOf(documents::Format::Docx, "PK\3\4 no archive");
  // Only the beginning is compared, since the library's detail follows the colon.
  EXPECT_EQ(zip.rfind("это не архив ZIP или он повреждён: ", 0), 0u) << zip;
  UseLanguage(Language::English);
  EXPECT_EQ(messageOf(documents::Format::Rtf, "plain text"),
            "the file does not begin with {\\rtf: it is no RTF");
}

TEST(Filled, PutsTheArgumentsInPlaceOfTheBracesInOrder) {
  EXPECT_EQ(Filled("{}: {} (byte {})", {"a.txt", "bad", "7"}), "a.txt: bad (byte 7)");
  EXPECT_EQ(Filled("{}{}", {"x", "y"}), "xy");
  EXPECT_EQ(Filled("no braces", {"x"}), "no braces");
  EXPECT_EQ(Filled("{} and {}", {"one"}), "one and {}") << "a translation with more braces";
}

TEST(FirstKnownLanguage, TakesTheFirstRussianOrEnglishOfAList) {
  // The order of the list decides, as «en_GB:ru» shows, and a name must end where «ru» does or go
  // on with a separator, so «rus» is unknown.
  const struct {
    const char* list;
    std::optional<Language> language;
  } cases[] = {
      {"ru", Language::Russian},
      {"ru_RU.UTF-8", Language::Russian},
      {"ru@petr1708", Language::Russian},
      {"de:ru_RU:en", Language::Russian},
      {"en_GB:ru", Language::English},
      {"rus", std::nullopt},
      {"de:fr", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& test : cases)
    EXPECT_EQ(FirstKnownLanguage(test.list), test.language) << test.list;
}

}  // namespace
}  // namespace cli
