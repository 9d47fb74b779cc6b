#pragma once

// The files last opened or saved, most recent first, kept in a file of their own between runs:
// the one thing the window remembers.

#include <cstddef>
#include <filesystem>
#include <vector>

class TRecentFiles {
 public:
  static constexpr std::size_t kKept = 5;

  // Reads the list from the store; a store that is missing or unreadable is an empty list.
  explicit TRecentFiles(std::filesystem::path store);
  // Under the user's settings: $XDG_CONFIG_HOME (else ~/.config) on Linux, %APPDATA% on
  // Windows.
  static std::filesystem::path DefaultStore();

  const std::vector<std::filesystem::path>& Files() const { return files_; }
  // Puts the file first, once; the oldest beyond kKept go.
  void Add(const std::filesystem::path& path);
  void Remove(const std::filesystem::path& path);

 private:
  // A list that cannot be written stays as it is in this run.
  void Write() const;

  std::filesystem::path store_;
  std::vector<std::filesystem::path> files_;
};
