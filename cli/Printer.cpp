#include "cli/Printer.h"

#include <charconv>
#include <iterator>

namespace cli {
namespace {

using lookalike::Alphabet;
using namespace std::string_view_literals;

// How the report names each alphabet's letters, and a word written in it.
struct AlphabetNames {
  std::string_view letters;
  std::string_view writtenIn;
};

const AlphabetNames& NamesOf(Alphabet alphabet) {
  static constexpr AlphabetNames kNames[] = {
      {"кириллические буквы", "кириллицей"},
      {"латинские буквы", "латиницей"},
      {"греческие буквы", "греческими буквами"},
  };
  return kNames[static_cast<std::size_t>(alphabet)];
}

void AppendNumber(std::size_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
}

// «латинские буквы: o, p; греческие буквы: ο»: the letters by the alphabet they are in.
void AppendLetterList(const Finding& finding, std::string& out) {
  bool firstList = true;
  for (const Alphabet alphabet : {Alphabet::Cyrillic, Alphabet::Latin, Alphabet::Greek}) {
    bool first = true;
    for (const FoundLetter& letter : finding.letters) {
      if (letter.alphabet != alphabet) continue;
      if (first) {
        if (!firstList) out += "; "sv;
        out += NamesOf(alphabet).letters;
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

}  // namespace

void TextPrinter::Print(const Finding& finding, std::string& out) {
  out += finding.path;
  out += ':';
  AppendNumber(finding.line, out);
  out += ':';
  AppendNumber(finding.column, out);
  out += finding.Decided() ? ": слово «"sv : ": в слове «"sv;
  out += finding.word;
  if (finding.Decided()) {
    out += "» пишется "sv;
    out += NamesOf(*finding.alphabet).writtenIn;
    out += ": «"sv;
    out += finding.suggestion;
    out += "» ("sv;
  } else {
    out += "» смешаны алфавиты, и не ясно, каким его писать ("sv;
  }
  AppendLetterList(finding, out);
  out += ")\n"sv;
}

}  // namespace cli
