/*
 * Looks messages up in a gettext catalogue held in memory, picks Russian plural forms, fills in
 * arguments and puts errno values into words. The English text is itself the key, so Tr and
 * TrPlural fall back to it when the catalogue has no entry. Their choice rests on one plain
 * variable without a lock, which is why UseLanguage has to run before other threads ask for
 * messages. Both return views, into the catalogue's bytes or the caller's own arguments, not
 * copies.
 */
#include "cli/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace cli {

// The Russian catalogue, ru.po as msgfmt compiles it, built into the program.
extern const std::string_view kRussianCatalogue;

namespace {

// The translations of a catalogue in gettext's MO format, by their msgid; a plural entry's
// msgid is its singular one, its translation the forms one after the other, each ended by NUL.
class Catalogue {
 public:
  // The MO header holds the number of strings at byte 8 and the offsets of the two tables at 12
  // and 16. An entry of either table takes 8 bytes, and the same index joins a msgid to its
  // translation.
  explicit Catalogue(std::string_view mo) : mo_(mo) {
    const std::uint32_t count = Word(8);
    const std::uint32_t originals = Word(12);
    const std::uint32_t translations = Word(16);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string_view original = StringAt(originals + 8 * i);
      // A plural msgid is singular, NUL, plural; cut at the NUL, it can be found by the singular
      // alone. The empty msgid holds the catalogue's own header, so it is left out.
      original = original.substr(0, original.find('\0'));
      if (!original.empty()) translations_[original] = StringAt(translations + 8 * i);
    }
  }

  const std::string_view* Find(std::string_view english) const {
    const auto found = translations_.find(english);
    return found == translations_.end() ? nullptr : &found->second;
  }

 private:
  // The catalogue is msgfmt's, made on a little-endian machine or not: its magic number says.
  std::uint32_t Word(std::size_t offset) const {
    // Through unsigned char, since a negative char would be sign-extended and fill the upper bits
    // of the word.
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(mo_[offset + i]));
    };
    const bool little = static_cast<unsigned char>(mo_[0]) == 0xDE;
    return little ? byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24
                  : byte(3) | byte(2) << 8 | byte(1) << 16 | byte(0) << 24;
  }
  // A table entry is the string's length and then its offset, hence the second word is read first.
  std::string_view StringAt(std::size_t entry) const {
    return mo_.substr(Word(entry + 4), Word(entry));
  }

  // The map's keys and values are views into these bytes, which must outlive the catalogue.
  std::string_view mo_;
  std::unordered_map<std::string_view, std::string_view> translations_;
};

Language inUse = Language::English;

const Catalogue& Russian() {
  static const Catalogue catalogue(kRussianCatalogue);
  return catalogue;
}

// Which of Russian's three forms goes with n: 1, 21 «файл»; 2, 22 «файла»; 5, 11, 12 «файлов».
std::size_t RussianForm(std::size_t n) {
  if (n % 10 == 1 && n % 100 != 11) return 0;
  if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
  return 2;
}

// Skips n forms. The last one has no NUL after it, so find gives npos, npos + 1 wraps to 0 and
// nothing more is removed: an n past the end yields the last form.
std::string_view NthForm(std::string_view forms, std::size_t n) {
  for (; n > 0; --n) forms.remove_prefix(std::min(forms.size(), forms.find('\0') + 1));
  return forms.substr(0, forms.find('\0'));
}

// «ru», «ru_RU.UTF-8», «ru@…»: a language's name first, then what narrows it.
bool Names(std::string_view locale, std::string_view language) {
  return locale.starts_with(language) &&
         (locale.size() == language.size() ||
          std::string_view("_.@").find(locale[language.size()]) != std::string_view::npos);
}

}  // namespace

std::optional<Language> FirstKnownLanguage(std::string_view languages) {
  while (!languages.empty()) {
    const std::string_view first = languages.substr(0, languages.find(':'));
    if (Names(first, "ru")) return Language::Russian;
    if (Names(first, "en")) return Language::English;
    // One more than the name, for the colon; the last name has none, so the size limits it.
    languages.remove_prefix(std::min(languages.size(), first.size() + 1));
  }
  return std::nullopt;
}

void UseLanguage(Language language) {
  inUse = language;
  // Builds the catalogue now, not at the first message.
  if (language == Language::Russian) Russian();
}

std::string_view Tr(std::string_view english) {
  if (inUse == Language::English) return english;
  const std::string_view* russian = Russian().Find(english);
  return russian ? *russian : english;
}

std::string_view TrPlural(std::string_view one, std::string_view many, std::size_t n) {
  if (inUse == Language::Russian) {
    if (const std::string_view* forms = Russian().Find(one)) return NthForm(*forms, RussianForm(n));
  }
  return n == 1 ? one : many;
}

std::string Filled(std::string_view message, std::initializer_list<std::string_view> arguments) {
  std::string filled;
  AppendFilled(message, arguments, filled);
  return filled;
}

void AppendFilled(std::string_view message, std::initializer_list<std::string_view> arguments,
                  std::string& out) {
  // The message moves on past each {} it fills, so braces inside an argument are not filled in
  // turn. Arguments left over are dropped.
  for (const std::string_view argument : arguments) {
    const std::size_t at = message.find("{}");
    if (at == std::string_view::npos) break;
    out += message.substr(0, at);
    out += argument;
    message.remove_prefix(at + 2);
  }
  out += message;
}

std::string ErrnoText(int error) {
  switch (error) {
    case ENOENT:
      return std::string(Tr("no such file"));
    case EACCES:
    case EPERM:
      return std::string(Tr("permission denied"));
    case EISDIR:
      return std::string(Tr("is a folder"));
    case ENOTDIR:
      return std::string(Tr("a part of the path is not a folder"));
    case ENOSPC:
      return std::string(Tr("no space left on the disk"));
    case EROFS:
      return std::string(Tr("the file system is read-only"));
    case ENAMETOOLONG:
      return std::string(Tr("the name is too long"));
    case EMFILE:
    case ENFILE:
      return std::string(Tr("too many open files"));
    case ELOOP:
      return std::string(Tr("too many symbolic links"));
    case EIO:
      return std::string(Tr("input/output error"));
    default:
      // The C library's own words, which do not pass through the catalogue.
      return std::strerror(error);
  }
}

}  // namespace cli
