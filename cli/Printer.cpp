#include "cli/Printer.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "cli/Messages.h"

namespace cli {
namespace {

using lookalike::Alphabet;
using namespace std::string_view_literals;

void AppendNumber(std::size_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
}

}  // namespace

// The messages are looked up once, not for each of a million findings.
TextPrinter::TextPrinter()
    : names_{{Tr("Cyrillic letters"), Tr("in Cyrillic")},
             {Tr("Latin letters"), Tr("in Latin")},
             {Tr("Greek letters"), Tr("in Greek letters")}},
      decided_(Tr("word \"{}\" is written {}: \"{}\" ({})")),
      undecided_(Tr("word \"{}\" mixes alphabets, and which to write it in is unclear ({})")),
      hiding_(Tr("word \"{}\" holds characters of no alphabet of its own ({})")),
      others_(Tr("other characters")) {}

void TextPrinter::Print(const Finding& finding, std::string& out) {
  out += finding.path;
  out += ':';
  AppendNumber(finding.line, out);
  out += ':';
  AppendNumber(finding.column, out);
  out += ": "sv;
  letters_.clear();
  AppendLetterList(finding, letters_);
  if (finding.Decided()) {
    const std::string_view writtenIn =
        names_[static_cast<std::size_t>(*finding.alphabet)].writtenIn;
    AppendFilled(decided_, {finding.word, writtenIn, finding.suggestion, letters_}, out);
  } else {
    const bool mixes = std::any_of(finding.letters.begin(), finding.letters.end(),
                                   [](const FoundLetter& letter) { return letter.alphabet; });
    AppendFilled(mixes ? undecided_ : hiding_, {finding.word, letters_}, out);
  }
  out += '\n';
}

// «латинские буквы: o, p; греческие буквы: ο»: the letters by the alphabet they are in, then
// those of other scripts and the zero-width characters.
void TextPrinter::AppendLetterList(const Finding& finding, std::string& out) const {
  constexpr std::optional<Alphabet> kGroups[] = {Alphabet::Cyrillic, Alphabet::Latin,
                                                 Alphabet::Greek, std::nullopt};
  bool firstList = true;
  for (const std::optional<Alphabet> alphabet : kGroups) {
    bool first = true;
    for (const FoundLetter& letter : finding.letters) {
      if (letter.alphabet != alphabet) continue;
      if (first) {
        if (!firstList) out += "; "sv;
        out += alphabet ? names_[static_cast<std::size_t>(*alphabet)].letters : others_;
        out += ": "sv;
      } else {
        out += ", "sv;
      }
      out += letter.letter;
      first = false;
      firstList = false;
    }
  }
}

}  // namespace cli
