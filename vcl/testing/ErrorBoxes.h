#pragma once

// The error boxes a test brings about, answered at once on every backend.

#include <utility>
#include <vector>

#include "vcl/String.h"

namespace vcl::testing {

// Answers every error box at once while it lives, and remembers (title, text) of each.
class ErrorBoxes {
 public:
  ErrorBoxes();
  ErrorBoxes(const ErrorBoxes&) = delete;
  ErrorBoxes& operator=(const ErrorBoxes&) = delete;
  ~ErrorBoxes();

  const std::vector<std::pair<String, String>>& Shown() const { return shown_; }

 private:
  std::vector<std::pair<String, String>> shown_;
};

}  // namespace vcl::testing
