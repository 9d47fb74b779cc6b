#include <git2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "cli/Walk.h"

namespace cli {
namespace {

// git's own ignore rules through libgit2, which reads .gitignore files, .git/info/exclude and
// core.excludesFile exactly as git does; ripgrep's .ignore files are added to them as rules of
// their folder.
class GitIgnoreRules final : public IgnoreRules {
 public:
  GitIgnoreRules(git_repository* repository, std::string workdir)
      : repository_(repository), workdir_(std::move(workdir)) {}
  ~GitIgnoreRules() override { git_repository_free(repository_); }
  GitIgnoreRules(const GitIgnoreRules&) = delete;
  GitIgnoreRules& operator=(const GitIgnoreRules&) = delete;

  void Enter(const std::string& folder) override {
    // By a UTF-8 path, which Windows' fopen would take in the ANSI code page.
    const std::u8string path = std::u8string(folder.begin(), folder.end()) + u8"/.ignore";
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) return;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string rules = RulesOfFolder(text, Relative(folder));
    git_ignore_add_rule(repository_, rules.c_str());
  }

  bool Ignored(const std::string& path, bool isFolder) override {
    if (!path.starts_with(workdir_)) return false;
    const std::string relative = Relative(path) + (isFolder ? "/" : "");
    int ignored = 0;
    return git_ignore_path_is_ignored(&ignored, repository_, relative.c_str()) == 0 && ignored;
  }

 private:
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
