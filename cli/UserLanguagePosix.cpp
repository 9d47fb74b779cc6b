/*
 * Picks the message language from the environment: the first non-empty locale variable decides
 * whether LANGUAGE is consulted at all, and English is the fallback.
 */
#include <cstdlib>
#include <string_view>

#include "cli/Messages.h"

namespace cli {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

}  // namespace

Language UserLanguage() {
  std::string_view locale = Variable("LC_ALL");
  if (locale.empty()) locale = Variable("LC_MESSAGES");
  if (locale.empty()) locale = Variable("LANG");
  // Returns before LANGUAGE is read, so LANG=C.UTF-8 with LANGUAGE=ru gives English.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
    return Language::English;
  }
  const std::string_view languages = Variable("LANGUAGE");
  return FirstKnownLanguage(languages.empty() ? locale : languages).value_or(Language::English);
}

}  // namespace cli
