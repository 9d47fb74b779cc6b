/*
 * Runs UserLanguage against a table of environments; each row sets or unsets all four variables,
 * so no row depends on the one before.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/Messages.h"

namespace cli {
namespace {

// The environment as a shell, a container or a CI job sets it.
TEST(UserLanguage, FollowsTheLocaleForMessagesAsGettextDoes) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    Language expected;
  } cases[] = {
      {"", "", "", "", Language::English},
      {"", "", "ru_RU.UTF-8", "", Language::Russian},
      {"", "", "C.UTF-8", "ru", Language::English},
      {"", "", "POSIX", "", Language::English},
      {"", "ru_RU.UTF-8", "en_US.UTF-8", "", Language::Russian},
      {"en_US.UTF-8", "ru_RU.UTF-8", "", "", Language::English},
      {"", "", "en_US.UTF-8", "ru:en", Language::Russian},
      {"", "", "de_DE.UTF-8", "", Language::English},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  for (const auto& test : cases) {
    // Same order as names, since the loop pairs the two arrays by index.
    const char* values[] = {test.lcAll, test.lcMessages, test.lang, test.language};
    for (int i = 0; i < 4; ++i) {
      // An empty string stands for an absent variable, for which getenv returns null.
      if (*values[i] == '\0') {
        unsetenv(names[i]);
      } else {
        // The 1 makes setenv replace a value inherited or left by an earlier row.
        setenv(names[i], values[i], 1);
      }
    }
    EXPECT_EQ(UserLanguage(), test.expected)
        << test.lcAll << "|" << test.lcMessages << "|" << test.lang << "|" << test.language;
  }
}

}  // namespace
}  // namespace cli
