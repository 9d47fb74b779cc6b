#include <git2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/Walk.h"

namespace cli {
namespace {

std::string TextOf(const std::string& path) {
  // By a UTF-8 path, which Windows' fopen would take in the ANSI code page.
  std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                     std::ios::binary);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The last part of each pattern of an ignore file that may make a path ignored, in lower case
// (git may be told to ignore case): of «docs/**/draft*.md», «draft*.md». Negated patterns,
// which only take paths back, are left out; a part that GlobMatches might not match as git does
// (a class of characters, an escaped space at the end) stands as «*».
void AddLastParts(std::string_view text, std::vector<std::string>& parts) {
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    if (line.empty() || line[0] == '#' || line[0] == '!') continue;
    while (line.ends_with('/')) line.remove_suffix(1);
    std::string_view last = line.substr(line.rfind('/') + 1);
    if (last.empty() || last.find('[') != std::string_view::npos || last.ends_with('\\')) {
      last = "*";
    }
    parts.push_back(Lowered(last));
  }
}

bool AnyMatches(const std::vector<std::string>& parts, std::string_view name) {
  const std::string lowered = Lowered(name);
  return std::any_of(parts.begin(), parts.end(),
                     [&](const std::string& part) { return GlobMatches(part, lowered); });
}

// git's own ignore rules through libgit2, which reads .gitignore files, .git/info/exclude and
// core.excludesFile exactly as git does; ripgrep's .ignore files are added to them as rules of
// their folder.
class GitIgnoreRules final : public IgnoreRules {
 public:
  GitIgnoreRules(git_repository* repository, std::string workdir)
      : repository_(repository), workdir_(std::move(workdir)) {
    Names top{std::make_shared<std::vector<std::string>>(DefaultAndGlobalParts()), false};
    AddLastParts(TextOf(workdir_ + "/.gitignore"), *top.parts);
    AddLastParts(TextOf(workdir_ + "/.ignore"), *top.parts);
    folders_.emplace(workdir_, std::move(top));
  }
  ~GitIgnoreRules() override { git_repository_free(repository_); }
  GitIgnoreRules(const GitIgnoreRules&) = delete;
  GitIgnoreRules& operator=(const GitIgnoreRules&) = delete;

  void Enter(const std::string& folder) override {
    NamesOf(folder);
    const std::string text = TextOf(folder + "/.ignore");
    if (text.empty()) return;
    const std::string rules = RulesOfFolder(text, Relative(folder));
    git_ignore_add_rule(repository_, rules.c_str());
  }

  // libgit2 is asked only of a name that a rule may match, or of what lies in a folder whose
  // name one may: asking costs it a look at every ignore file above the path.
  bool Ignored(const std::string& path, bool isFolder) override {
    if (!path.starts_with(workdir_ + "/")) return false;
    const std::size_t slash = path.rfind('/');
    const Names& names = NamesOf(path.substr(0, slash));
    if (!names.anyUnder && !AnyMatches(*names.parts, std::string_view(path).substr(slash + 1))) {
      return false;
    }
    const std::string relative = Relative(path) + (isFolder ? "/" : "");
    int ignored = 0;
    return git_ignore_path_is_ignored(&ignored, repository_, relative.c_str()) == 0 && ignored;
  }

 private:
  // What the rules of a folder and the folders above it may match: the last parts of their
  // patterns, or anything under it, when a pattern may match the folder's own name or one
  // above it.
  struct Names {
    std::shared_ptr<std::vector<std::string>> parts;
    bool anyUnder;
  };

  // Known once a folder is entered, and for a folder above the top of the walk when it is
  // first asked of.
  const Names& NamesOf(const std::string& folder) {
    if (const auto known = folders_.find(folder); known != folders_.end()) return known->second;
    if (!folder.starts_with(workdir_ + "/")) return folders_.at(workdir_);  // none of its rules
    const std::size_t slash = folder.rfind('/');
    const Names& parent = NamesOf(folder.substr(0, slash));
    Names names{
        parent.parts,
        parent.anyUnder || AnyMatches(*parent.parts, std::string_view(folder).substr(slash + 1))};
    const std::string gitignore = TextOf(folder + "/.gitignore");
    const std::string ignore = TextOf(folder + "/.ignore");
    if (!gitignore.empty() || !ignore.empty()) {
      names.parts = std::make_shared<std::vector<std::string>>(*parent.parts);
      AddLastParts(gitignore, *names.parts);
      AddLastParts(ignore, *names.parts);
    }
    return folders_.emplace(folder, std::move(names)).first->second;
  }

  // libgit2's own rules, .git/info/exclude and git's global excludes: core.excludesFile where it
  // is set, and the files of the folders git looks in when it is not.
  std::vector<std::string> DefaultAndGlobalParts() const {
    std::vector<std::string> parts = {".", "..", ".git"};
    AddLastParts(TextOf(std::string(git_repository_commondir(repository_)) + "info/exclude"),
                 parts);
    git_config* config = nullptr;
    if (git_repository_config_snapshot(&config, repository_) == 0) {
      git_buf excludes = GIT_BUF_INIT;
      if (git_config_get_path(&excludes, config, "core.excludesfile") == 0) {
        AddLastParts(TextOf(excludes.ptr), parts);
      }
      git_buf_dispose(&excludes);
      git_config_free(config);
    }
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
      AddLastParts(TextOf(std::string(xdg) + "/git/ignore"), parts);
    }
    if (const char* home = std::getenv("HOME")) {
      AddLastParts(TextOf(std::string(home) + "/.config/git/ignore"), parts);
    }
#ifdef _WIN32
    // Where git for Windows keeps its global excludes is not looked for here: every name may
    // be ignored.
    parts.push_back("*");
#endif
    return parts;
  }

  std::string Relative(const std::string& path) const {
    return path.size() > workdir_.size() ? path.substr(workdir_.size() + 1) : "";
  }

  // A .ignore file's rules as rules of the repository: each pattern of a folder below the
  // top made a pattern under that folder.
  static std::string RulesOfFolder(const std::string& text, const std::string& folder) {
    std::string rules;
    for (std::size_t from = 0; from < text.size();) {
      std::size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(from, end - from);
      from = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const bool negated = line[0] == '!';
      std::string pattern = negated ? line.substr(1) : line;
      if (!folder.empty()) {
        const std::string_view inner(pattern.data(), pattern.size() - pattern.ends_with('/'));
        const bool anchored = inner.find('/') != std::string_view::npos;
        if (pattern.starts_with('/')) pattern.erase(0, 1);
        pattern = folder + (anchored ? "/" : "/**/") + pattern;
      }
      rules += (negated ? "!" : "") + pattern + "\n";
    }
    return rules;
  }

  git_repository* repository_;
  std::string workdir_;  // without a slash at its end
  std::unordered_map<std::string, Names> folders_;
};

}  // namespace

std::unique_ptr<IgnoreRules> IgnoreRules::ForFolder(const std::string& folder) {
  static std::once_flag initialized;
  std::call_once(initialized, [] { git_libgit2_init(); });
  git_repository* repository = nullptr;
  if (git_repository_open_ext(&repository, folder.c_str(), 0, nullptr) != 0) return nullptr;
  const char* workdir = git_repository_workdir(repository);
  if (workdir == nullptr) {
    git_repository_free(repository);
    return nullptr;
  }
  std::string top = workdir;
  while (top.size() > 1 && top.back() == '/') top.pop_back();
  return std::make_unique<GitIgnoreRules>(repository, std::move(top));
}

}  // namespace cli
