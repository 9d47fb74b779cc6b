#pragma once

// How check's findings are written out: one class per output format.

#include <string>
#include <string_view>

#include "cli/Finding.h"

namespace cli {

class Printer {
 public:
  virtual ~Printer() = default;
  // Appends the finding's part of the output; findings come in the order of their files and,
  // in each, of their place.
  virtual void Print(const Finding& finding, std::string& out) = 0;
};

// One line per finding, in the language in use when it was made:
// «FILE:LINE:COLUMN: слово «кoт» пишется кириллицей: «кот» (латинские буквы: o)».
class TextPrinter final : public Printer {
 public:
  TextPrinter();
  void Print(const Finding& finding, std::string& out) override;

 private:
  struct AlphabetNames {
    std::string_view letters;    // «латинские буквы»
    std::string_view writtenIn;  // «латиницей»
  };

  void AppendLetterList(const Finding& finding, std::string& out) const;

  AlphabetNames names_[3];
  std::string_view decided_;
  std::string_view undecided_;
  std::string_view hiding_;  // a word that mixes no alphabets, but holds a zero-width character
  std::string_view others_;
  std::string letters_;
};

}  // namespace cli
