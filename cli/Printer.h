#pragma once

// How check's findings are written out: one class per output format.

#include <string>

#include "cli/Finding.h"

namespace cli {

class Printer {
 public:
  virtual ~Printer() = default;
  // Appends the finding's part of the output; findings come in the order of their files and,
  // in each, of their place.
  virtual void Print(const Finding& finding, std::string& out) = 0;
};

// One line per finding: «FILE:LINE:COLUMN: слово «…» пишется кириллицей: «…» (латинские буквы: …)».
class TextPrinter final : public Printer {
 public:
  void Print(const Finding& finding, std::string& out) override;
};

}  // namespace cli
