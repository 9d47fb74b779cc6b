/*
 * Finds the nearest configuration file by climbing from a folder to the top, and turns its TOML
 * text into lists of allowed words and excluded paths. Parsing is kept apart from the search, so
 * it can run on any text, with the path used only in messages. Syntax errors, unknown keys and
 * values of the wrong type all surface as ConfigError.
 */
#include "cli/Config.h"

#include <toml++/toml.h>
#include <cstdio>
#include <memory>

#include "cli/Files.h"
#include "cli/Messages.h"

namespace cli {
namespace {

constexpr std::string_view kFileName = ".lookalike.toml";

// A key that is absent gives an empty list, so both keys are optional.
std::vector<std::string> Strings(const toml::table& table, std::string_view key,
                                 const std::string& path) {
  std::vector<std::string> strings;
  const toml::node* node = table.get(key);
  if (node == nullptr) return strings;
  const toml::array* array = node->as_array();
  if (array == nullptr || !array->is_homogeneous(toml::node_type::string)) {
    throw ConfigError(Filled(Tr("{}: {} must be a list of strings"), {path, key}));
  }
  // The check above has shown each item to be a string, so value() holds one and can be
  // dereferenced.
  for (const toml::node& item : *array) strings.push_back(*item.value<std::string>());
  return strings;
}

std::string ReadWhole(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenToRead(path), &std::fclose);
  std::string text;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    text.append(buffer, read);
  }
  return text;
}

}  // namespace

Config ParsedConfig(std::string_view text, const std::string& path, std::string folder) {
  toml::table table;
  try {
    table = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    throw ConfigError(Filled(Tr("{}:{}: {}"), {path, std::to_string(error.source().begin.line),
                                               std::string(error.description())}));
  }
  // Unknown keys are refused, not passed over, so a misspelt allow is reported and does not
  // silently allow nothing.
  for (const auto& [key, value] : table) {
    if (key != "allow" && key != "exclude") {
      throw ConfigError(Filled(Tr("{}: unknown key {} (allow or exclude)"), {path, key.str()}));
    }
  }
  return {std::move(folder), Strings(table, "allow", path), Strings(table, "exclude", path)};
}

std::optional<Config> NearestConfig(const std::string& absoluteFolder) {
  // From /a/b this tries /a/b, /a and then /, where nothing follows the last slash and the search
  // ends. For the same reason a lower folder must come without a trailing slash, or its parents
  // are not tried.
  for (std::string folder = absoluteFolder;;) {
    const std::string path =
        (folder.ends_with('/') ? folder : folder + "/") + std::string(kFileName);
    std::string text;
    try {
      text = ReadWhole(path);
    } catch (const FileError&) {
      const std::size_t slash = folder.find_last_of('/');
      if (slash == std::string::npos || slash + 1 == folder.size()) return std::nullopt;
      // Up to the parent; the top folder, «/» or a drive's «C:/», keeps its slash.
      folder.erase(folder.find('/') == slash ? slash + 1 : slash);
      continue;
    }
    // Outside the try block: a malformed file ends the search with its error, and no parent's file
    // stands in for it.
    return ParsedConfig(text, path, folder);
  }
}

}  // namespace cli
