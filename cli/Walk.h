#pragma once

// The files of a folder that the commands look at, found as ripgrep finds them by default.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Workers.h"

namespace cli {

// Patterns like .gitignore's, each of a folder: «*.log», «/build», «docs/**/draft.md»,
// «vendor/» (a folder only). A pattern without a slash but at its end matches a name at any
// depth; one with a slash matches a path from the folder.
class Globs {
 public:
  Globs() = default;
  Globs(std::string folder, std::vector<std::string> patterns);
  // Whether the path, absolute like the folder, matches a pattern.
  bool Match(std::string_view path, bool isFolder) const;

 private:
  std::string folder_;  // with a / at its end
  std::vector<std::string> patterns_;
};

// Whether a glob matches a whole path: * and ? stop at slashes, ** spans them, [...] is a class.
bool GlobMatches(std::string_view glob, std::string_view path);

// The rules of git's ignore files that hold for a folder's files: .gitignore files (nested
// ones too), .git/info/exclude and git's global excludes of the repository the folder is in,
// and ripgrep's .ignore files. One implementation per system.
class IgnoreRules {
 public:
  virtual ~IgnoreRules() = default;
  // None when the folder is in no repository that the rules can be read for.
  static std::unique_ptr<IgnoreRules> ForFolder(const std::string& absoluteFolder);
  // A folder about to be walked, whose .ignore file then holds.
  virtual void Enter(const std::string& absoluteFolder) = 0;
  virtual bool Ignored(const std::string& absolutePath, bool isFolder) = 0;
};

struct WalkSettings {
  bool hidden = false;    // hidden files and folders too
  bool noIgnore = false;  // what ignore files and the excludes leave out too
  Globs excludes;
};

struct Walked {
  std::vector<std::string> files;
  std::vector<std::string> errors;  // of folders that could not be read, each a message
};

// The files under a folder, each as the folder's path joined with its own, in the order of
// their names at each level: all but those in .git, hidden ones and those the ignore files or
// the excludes leave out. Symbolic links to folders are not followed. The folder's subfolders
// are walked side by side on the workers.
Walked FilesUnder(const std::string& folder, const WalkSettings& settings, Workers& workers);

// Whether a path names a folder.
bool IsFolder(const std::string& path);
// The path made absolute, with forward slashes, as the rules are matched on.
std::string AbsolutePath(const std::string& path);

}  // namespace cli
