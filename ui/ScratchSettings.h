#pragma once

// For tests: the user's settings folder points at a fresh folder of its own while this lives,
// so that what the window remembers neither comes from nor goes to the real one.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class ScratchSettings {
 public:
  ScratchSettings() {
    std::filesystem::remove_all(folder, ignored_);
    std::filesystem::create_directories(folder);
    Point(folder.string());
  }
  ScratchSettings(const ScratchSettings&) = delete;
  ScratchSettings& operator=(const ScratchSettings&) = delete;
  ~ScratchSettings() { std::filesystem::remove_all(folder, ignored_); }

  // Its own name: test programs run side by side.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("lookalike-settings-" + std::to_string(std::random_device()()));

 private:
  static void Point(const std::string& path) {
#ifdef _WIN32
    _putenv_s("APPDATA", path.c_str());
#else
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
#endif
  }
  std::error_code ignored_;
};
