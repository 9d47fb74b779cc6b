#include "cli/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace cli {
namespace {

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

TEST(Filled, PutsTheArgumentsInPlaceOfTheBracesInOrder) {
  EXPECT_EQ(Filled("{}: {} (byte {})", {"a.txt", "bad", "7"}), "a.txt: bad (byte 7)");
  EXPECT_EQ(Filled("{}{}", {"x", "y"}), "xy");
  EXPECT_EQ(Filled("no braces", {"x"}), "no braces");
  EXPECT_EQ(Filled("{} and {}", {"one"}), "one and {}") << "a translation with more braces";
}

TEST(FirstKnownLanguage, TakesTheFirstRussianOrEnglishOfAList) {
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
