#include "cli/Walk.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <system_error>

#include "cli/Messages.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

// An absolute path with forward slashes and no slash at its end, as the rules are matched on.
std::string Absolute(const fs::path& path) {
  std::string absolute = Utf8(fs::absolute(path).lexically_normal().generic_u8string());
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

std::string_view NameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// The length of the UTF-8 character that starts text.
std::size_t CharacterLength(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u) {
    ++length;
  }
  return length;
}

// Whether [...] at the start of glob takes c; how long the class is, 0 when it is not closed.
bool ClassTakes(std::string_view glob, char c, std::size_t& length) {
  std::size_t i = 1;
  const bool negated = i < glob.size() && (glob[i] == '!' || glob[i] == '^');
  if (negated) ++i;
  bool taken = false;
  for (bool first = true; i < glob.size() && (first || glob[i] != ']'); first = false) {
    const char low = glob[i];
    char high = low;
    if (i + 2 < glob.size() && glob[i + 1] == '-' && glob[i + 2] != ']') {
      high = glob[i + 2];
      i += 2;
    }
    taken = taken || (c >= low && c <= high);
    ++i;
  }
  length = i < glob.size() ? i + 1 : 0;
  return taken != negated;
}

// Lists a folder's entries in the order of their names.
std::vector<fs::directory_entry> Entries(const fs::path& folder, std::string& error) {
  std::vector<fs::directory_entry> entries;
  std::error_code failed;
  for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
    entries.push_back(*it);
  }
  if (failed) error = failed.message();
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename() < b.path().filename();
            });
  return entries;
}

// The walk of a folder. At its top, each subfolder can be handed to another walker, to be walked
// side by side; what they find is put in its place.
class Walker {
 public:
  using Split = std::function<std::future<Walked>(const fs::path&, const std::string&)>;

  Walker(const WalkSettings& settings, std::unique_ptr<IgnoreRules> rules)
      : settings_(settings), rules_(std::move(rules)) {}

  void Walk(const fs::path& shown, const std::string& absolute, const Split& split = {}) {
    if (rules_) rules_->Enter(absolute);
    std::string error;
    for (const fs::directory_entry& entry : Entries(shown, error)) {
      const std::string name = Utf8(entry.path().filename().u8string());
      if (name == ".git" || (!settings_.hidden && name.starts_with('.'))) continue;
      std::error_code failed;
      const bool link = entry.is_symlink(failed);
      const bool folder = !link && entry.is_directory(failed);
      // A link to a folder is not followed; one to a file is a file.
      if (link ? !fs::is_regular_file(entry.path(), failed)
               : !folder && !entry.is_regular_file(failed)) {
        continue;
      }
      const std::string path = absolute + "/" + name;
      if (Left(path, folder)) continue;
      if (folder && split) {
        walked_.files.emplace_back();
        subfolders_.push_back({walked_.files.size() - 1, split(entry.path(), path)});
      } else if (folder) {
        Walk(entry.path(), path);
      } else {
        walked_.files.push_back(Utf8(entry.path().u8string()));
      }
    }
    if (!error.empty()) {
      walked_.errors.push_back(Utf8(shown.u8string()) + ": " + std::string(Tr("cannot read")) +
                               ": " + error);
    }
  }

  // Each subfolder's files in the place kept for them.
  Walked Result() {
    if (subfolders_.empty()) return std::move(walked_);
    Walked whole;
    std::size_t from = 0;
    for (Subfolder& subfolder : subfolders_) {
      Walked walked = subfolder.walked.get();
      MoveAppend(walked_.files, from, subfolder.at, whole.files);
      MoveAppend(walked.files, 0, walked.files.size(), whole.files);
      MoveAppend(walked.errors, 0, walked.errors.size(), whole.errors);
      from = subfolder.at + 1;
    }
    MoveAppend(walked_.files, from, walked_.files.size(), whole.files);
    MoveAppend(walked_.errors, 0, walked_.errors.size(), whole.errors);
    return whole;
  }

 private:
  struct Subfolder {
    std::size_t at;  // in walked_.files
    std::future<Walked> walked;
  };

  static void MoveAppend(std::vector<std::string>& from, std::size_t begin, std::size_t end,
                         std::vector<std::string>& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(begin)),
              std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(end)));
  }

  bool Left(const std::string& path, bool folder) const {
    if (settings_.noIgnore) return false;
    return settings_.excludes.Match(path, folder) || (rules_ && rules_->Ignored(path, folder));
  }

  const WalkSettings& settings_;
  std::unique_ptr<IgnoreRules> rules_;
  Walked walked_;
  std::vector<Subfolder> subfolders_;
};

// Whether a .git (a folder, or a file that names one) is in the folder or one above it: where
// none is, no repository can be found, and its library, whose start reads every certificate of
// the system, need not start at all.
bool MayBeInRepository(const std::string& absolute) {
  std::error_code failed;
  for (fs::path folder = PathOf(absolute);; folder = folder.parent_path()) {
    if (fs::exists(folder / ".git", failed)) return true;
    if (folder == folder.parent_path()) return false;
  }
}

std::unique_ptr<IgnoreRules> RulesFor(const std::string& absolute, bool readsRules) {
  return readsRules ? IgnoreRules::ForFolder(absolute) : nullptr;
}

}  // namespace

Globs::Globs(std::string folder, std::vector<std::string> patterns)
    : folder_(std::move(folder)), patterns_(std::move(patterns)) {
  for (char& c : folder_) c = c == '\\' ? '/' : c;
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
}

bool Globs::Match(std::string_view path, bool isFolder) const {
  if (!path.starts_with(folder_)) return false;
  const std::string_view relative = path.substr(folder_.size());
  return std::any_of(patterns_.begin(), patterns_.end(), [&](std::string_view pattern) {
    if (pattern.ends_with('/')) {
      if (!isFolder) return false;
      pattern.remove_suffix(1);
    }
    if (pattern.find('/') == std::string_view::npos) return GlobMatches(pattern, NameOf(relative));
    if (pattern.starts_with('/')) pattern.remove_prefix(1);
    return GlobMatches(pattern, relative);
  });
}

bool GlobMatches(std::string_view glob, std::string_view path) {
  if (glob.empty()) return path.empty();
  if (glob.starts_with("**/")) {
    // None, one or more folders.
    for (std::size_t from = 0; from != std::string_view::npos; from = path.find('/', from)) {
      if (from > 0) ++from;
      if (GlobMatches(glob.substr(3), path.substr(from))) return true;
    }
    return false;
  }
  if (glob.starts_with("**")) {
    for (std::size_t i = 0; i <= path.size(); ++i) {
      if (GlobMatches(glob.substr(2), path.substr(i))) return true;
    }
    return false;
  }
  if (glob[0] == '*') {
    for (std::size_t i = 0; i <= path.size(); ++i) {
      if (GlobMatches(glob.substr(1), path.substr(i))) return true;
      if (i < path.size() && path[i] == '/') break;
    }
    return false;
  }
  if (path.empty()) return false;
  if (glob[0] == '?') {
    return path[0] != '/' && GlobMatches(glob.substr(1), path.substr(CharacterLength(path)));
  }
  if (glob[0] == '[') {
    std::size_t length = 0;
    const bool taken = ClassTakes(glob, path[0], length);
    if (length > 0)
      return taken && path[0] != '/' && GlobMatches(glob.substr(length), path.substr(1));
  }
  if (glob[0] == '\\' && glob.size() > 1) glob.remove_prefix(1);
  return glob[0] == path[0] && GlobMatches(glob.substr(1), path.substr(1));
}

Walked FilesUnder(const std::string& folder, const WalkSettings& settings, Workers& workers) {
  const fs::path shown = PathOf(folder);
  const std::string absolute = Absolute(shown);
  const bool readsRules = !settings.noIgnore && MayBeInRepository(absolute);
  // Each walker of a subfolder reads the rules with a repository of its own, which libgit2 lets
  // one thread use at a time; the top folder's .ignore holds for it too.
  const Walker::Split split = [&](const fs::path& subfolder, const std::string& path) {
    return workers.Run([&settings, absolute, readsRules, subfolder, path] {
      Walker walker(settings, RulesFor(absolute, readsRules));
      walker.Walk(subfolder, path);
      return walker.Result();
    });
  };
  Walker walker(settings, RulesFor(absolute, readsRules));
  walker.Walk(shown, absolute, split);
  return walker.Result();
}
bool IsFolder(const std::string& path) {
  std::error_code failed;
  return path != "-" && fs::is_directory(PathOf(path), failed);
}

std::string AbsolutePath(const std::string& path) { return Absolute(PathOf(path)); }

}  // namespace cli
