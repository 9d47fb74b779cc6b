/*
 * Tests that configuration text becomes the right lists, that bad text is refused with a message
 * naming the file, and that the nearest file wins. The first two work on strings alone, so x.toml
 * need not exist; the last builds real folders under the system's temporary directory.
 */
#include "cli/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/Walk.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

TEST(Config, TakesTheWordsAllowedAndThePathsExcluded) {
  const Config config =
      ParsedConfig("# a project's words\nallow = [\"Qиwi\", \"Mиp\"]\nexclude = [\"vendor/\"]\n",
                   "x.toml", "/repo");
  EXPECT_EQ(config.folder, "/repo");
  EXPECT_EQ(config.allow, (std::vector<std::string>{"Qиwi", "Mиp"}));
  EXPECT_EQ(config.exclude, (std::vector<std::string>{"vendor/"}));
  // Empty text is a valid configuration, as neither key is required.
  EXPECT_TRUE(ParsedConfig("", "x.toml", "/repo").allow.empty());
}

TEST(Config, RefusesWhatItCannotTakeNamingTheFile) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"allow = \"Qиwi\"\n", "x.toml: allow must be a list of strings"},
      {"allow = [1, 2]\n", "x.toml: allow must be a list of strings"},
      {"alow = [\"Qиwi\"]\n", "x.toml: unknown key alow (allow or exclude)"},
      {"allow = [\n\"a\",\n\"b\"\n", "x.toml:3: "},
  };
  for (const auto& test : cases) {
    try {
      ParsedConfig(test.text, "x.toml", "/repo");
      ADD_FAILURE() << "no error for " << test.text;
    } catch (const ConfigError& error) {
      // Compared as a prefix, because in the syntax error the words after the line number come
      // from the TOML library.
      EXPECT_TRUE(std::string(error.what()).starts_with(test.message)) << error.what();
    }
  }
}

TEST(Config, TheNearestOfTheFolderAndItsParentsHolds) {
  const fs::path root = fs::temp_directory_path() / "lookalike-config-test";
  // Clears what an earlier run may have left, since a failed ASSERT_TRUE returns before the
  // removal at the end.
  fs::remove_all(root);
  fs::create_directories(root / "a/b/c");
  // Each stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the search reads it.
  std::ofstream(root / ".lookalike.toml") << "allow = [\"top\"]\n";
  std::ofstream(root / "a/b/.lookalike.toml") << "allow = [\"near\"]\n";
  // Neither a/b/c nor a has a file of its own, so each search must climb one level: the first
  // stops at a/b and never reaches the root's file, the second finds it.
  const std::optional<Config> near = NearestConfig(AbsolutePath((root / "a/b/c").string()));
  ASSERT_TRUE(near);
  EXPECT_EQ(near->allow, std::vector<std::string>{"near"});
  EXPECT_EQ(near->folder, AbsolutePath((root / "a/b").string()));
  const std::optional<Config> top = NearestConfig(AbsolutePath((root / "a").string()));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->allow, std::vector<std::string>{"top"});
  fs::remove_all(root);
}

}  // namespace
}  // namespace cli
