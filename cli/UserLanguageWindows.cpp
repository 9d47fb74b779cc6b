#include <windows.h>

#include <cstdlib>

#include "cli/Messages.h"

namespace cli {

// A console program's user reads Windows' own menus in the display language. LANGUAGE, as
// gettext's programs on Windows take it, lets a shell such as Git's Bash choose another.
Language UserLanguage() {
  const char* languages = std::getenv("LANGUAGE");
  if (languages != nullptr) {
    if (const std::optional<Language> known = FirstKnownLanguage(languages)) return *known;
  }
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian
                                                                   : Language::English;
}

}  // namespace cli
