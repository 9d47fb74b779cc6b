#pragma once

// How check's findings are written out: one class per output format, and the summary that the
// text format ends with on standard error.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Finding.h"
#include "cli/Options.h"

namespace cli {

// What check did, for a summary.
struct Summary {
  struct File {
    std::string path;
    std::size_t findings = 0;
    std::size_t words = 0;  // distinct ones
  };
  std::size_t filesChecked = 0;
  std::size_t filesSkippedAsBinary = 0;
  std::size_t filesFailed = 0;
  std::vector<File> filesWithFindings;
  std::size_t findings = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // What goes before the findings.
  virtual void Begin(std::string& /*out*/) {}
  // Appends the finding's part of the output; findings come in the order of their files and,
  // in each, of their place. A printer keeps nothing from one finding to the next, so that the
  // findings of different files can be printed apart, each file's on a worker.
  virtual void Print(const Finding& finding, std::string& out) = 0;
  // What goes between two findings' parts.
  virtual std::string_view Separator() const { return {}; }
  // What goes after the findings.
  virtual void End(const Summary& /*summary*/, std::string& /*out*/) {}
};

// The printer of a format. currentFolder is what SARIF's paths are made relative to.
std::unique_ptr<Printer> PrinterFor(Format format, std::string currentFolder);

// What becomes of a finding's word, in the language in use: «слово «кoт» пишется кириллицей:
// «кот» (латинские буквы: o)». The messages are looked up once, not for each of a million
// findings.
class Verdicts {
 public:
  Verdicts();
  void Append(const Finding& finding, std::string& out);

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

// One line per finding: «FILE:LINE:COLUMN: » and its verdict.
class TextPrinter final : public Printer {
 public:
  void Print(const Finding& finding, std::string& out) override;

 private:
  Verdicts verdicts_;
};

// One JSON document: {"findings": [...], "summary": {...}}.
class JsonPrinter final : public Printer {
 public:
  void Begin(std::string& out) override;
  void Print(const Finding& finding, std::string& out) override;
  std::string_view Separator() const override { return ","; }
  void End(const Summary& summary, std::string& out) override;

 private:
  Verdicts verdicts_;
  std::string message_;
};

// A SARIF 2.1.0 log of one run, with a rule for each kind of finding and the fix where there is
// one; paths as URIs relative to the current folder.
class SarifPrinter final : public Printer {
 public:
  explicit SarifPrinter(std::string currentFolder) : currentFolder_(std::move(currentFolder)) {}
  void Begin(std::string& out) override;
  void Print(const Finding& finding, std::string& out) override;
  std::string_view Separator() const override { return ","; }
  void End(const Summary& summary, std::string& out) override;

 private:
  std::string currentFolder_;
  Verdicts verdicts_;
  std::string message_;
};

// A GitHub Actions workflow command per finding, which annotates its line: ::error for a word
// that the fix rewrites, ::warning for one it cannot decide.
class GithubPrinter final : public Printer {
 public:
  void Print(const Finding& finding, std::string& out) override;

 private:
  Verdicts verdicts_;
  std::string message_;
};

// The text format's last block, on standard error: the files checked and skipped, each file
// with findings, and the findings in all.
std::string SummaryText(const Summary& summary);

// A path as a URI reference relative to the folder where it is inside it, percent-encoded;
// else as a file: URI. Windows' backslashes and drive letters are taken as such.
std::string PathUri(std::string_view path, std::string_view currentFolder);

}  // namespace cli
