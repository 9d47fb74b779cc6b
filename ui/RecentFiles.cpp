/*
 * Keeps a short list of paths in memory and mirrors it in a store file, one UTF-8 path to a line,
 * newest first. The constructor loads the list; each change rewrites the whole store at once, so
 * nothing waits for the window to close. Without a settings folder the store's path is empty and
 * the list lives only in memory.
 */
#include "ui/RecentFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Goes through char8_t, since a path made from plain chars would be read in the system's own
// narrow encoding.
fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

#ifdef _WIN32
fs::path SettingsFolder() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  return appData != nullptr ? fs::path(appData) / L"Lookalike" : fs::path();
}
#else
fs::path SettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0') return fs::path(config) / "lookalike";
  const char* home = std::getenv("HOME");
  return home != nullptr ? fs::path(home) / ".config" / "lookalike" : fs::path();
}
#endif

}  // namespace

TRecentFiles::TRecentFiles(fs::path store) : store_(std::move(store)) {
  std::ifstream file(store_, std::ios::binary);
  std::string line;
  while (files_.size() < kKept && std::getline(file, line)) {
    if (!line.empty()) files_.push_back(FromUtf8(line));
  }
}

fs::path TRecentFiles::DefaultStore() {
  const fs::path folder = SettingsFolder();
  return folder.empty() ? fs::path() : folder / "recent-files";
}

void TRecentFiles::Add(const fs::path& path) {
  std::error_code error;
  fs::path full = fs::absolute(path, error);
  // A failed call leaves no usable result, so the path is kept as given.
  if (error) full = path;
  // Erased before the insert, so a path already listed moves to the front instead of appearing
  // twice.
  std::erase(files_, full);
  files_.insert(files_.begin(), full);
  if (files_.size() > kKept) files_.resize(kKept);
  Write();
}

// Matches the path as stored, which Add made absolute; a relative one would find nothing.
void TRecentFiles::Remove(const fs::path& path) {
  std::erase(files_, path);
  Write();
}

void TRecentFiles::Write() const {
  if (store_.empty()) return;
  std::error_code error;
  fs::create_directories(store_.parent_path(), error);
  std::ofstream file(store_, std::ios::binary | std::ios::trunc);
  for (const fs::path& path : files_) file << ToUtf8(path) << '\n';
}
