#pragma once

// .lookalike.toml: the words a project allows and the paths it excludes.
//
//   allow = ["Qиwi", "Mиp"]      # words never reported nor changed
//   exclude = ["vendor/", "*.min.js", "docs/old/**"]   # paths never walked, from its folder

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Config {
  std::string folder;  // the file's, absolute, with forward slashes
  std::vector<std::string> allow;
  std::vector<std::string> exclude;
};

// A configuration file that cannot be read or holds what it may not; the message names it.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The configuration of a file's text, named by path for its messages. Throws ConfigError.
Config ParsedConfig(std::string_view text, const std::string& path, std::string folder);

// The .lookalike.toml of the folder or of the nearest of its parents that has one; none when
// none has. Throws ConfigError.
std::optional<Config> NearestConfig(const std::string& absoluteFolder);

}  // namespace cli
