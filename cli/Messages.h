#pragma once

// The command line's messages in the user's language. The code writes them in English, each
// marked with Tr or TrPlural, the keywords that xgettext looks for; cli/po/ru.po, in gettext's
// format, gives them in Russian. The catalogue is built into the program, so that it needs
// neither an installed catalogue nor a generated locale: a container that names ru_RU.UTF-8
// gets Russian even if that locale was never made.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

enum class Language { English, Russian };

// The language the user reads, one implementation per system. On POSIX systems, the locale's
// for messages as gettext takes it: the first of LC_ALL, LC_MESSAGES and LANG that is set,
// English for C, POSIX or none, else the first of LANGUAGE's list that is Russian or English.
// On Windows, the first of LANGUAGE's list that is, else the user's display language.
Language UserLanguage();
// The first language of a list like LANGUAGE's («de:ru_RU:en») that is Russian or English.
std::optional<Language> FirstKnownLanguage(std::string_view languages);
// From now on messages are in this language; English until then. Called before any thread
// starts.
void UseLanguage(Language language);

// The message in the language in use.
std::string_view Tr(std::string_view english);
// The form of the message that goes with n, in the language in use.
std::string_view TrPlural(std::string_view one, std::string_view many, std::size_t n);
// The message with each {} in it replaced by the next argument, while there is one.
std::string Filled(std::string_view message, std::initializer_list<std::string_view> arguments);
// The same, appended to out.
void AppendFilled(std::string_view message, std::initializer_list<std::string_view> arguments,
                  std::string& out);

// What an error number of the C library (errno) means, in the language in use.
std::string ErrnoText(int error);

}  // namespace cli
