/*
 * Turns findings and the closing summary into plain text, JSON, SARIF or GitHub workflow commands.
 * PrinterFor picks the printer; Begin, a Print for each finding with Separator between the parts,
 * and End then append to strings that the caller owns. Each printer words its message through its
 * own Verdicts, which fills a template with the word and its listed letters. JSON and SARIF come
 * out in pieces, so what Begin opens End must close, and only the whole parses. Printers reuse
 * scratch strings, so one object must not print on two threads at once.
 */
#include "cli/Printer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli/Messages.h"

namespace cli {
namespace {

using lookalike::Alphabet;
using Json = nlohmann::ordered_json;
using namespace std::string_view_literals;

// A 64-bit number has at most 20 digits, so to_chars cannot run out of room and its error code is
// not looked at. It writes no terminating zero; ptr marks the end.
void AppendNumber(std::size_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
}

std::string Number(std::size_t number) {
  std::string digits;
  AppendNumber(number, digits);
  return digits;
}

// Indexed by the enum's value, so the order must be that of Alphabet, as in Verdicts::names_.
// These ids are output for programs and are not translated.
const char* IdOf(Alphabet alphabet) {
  static constexpr const char* kIds[] = {"cyrillic", "latin", "greek"};
  return kIds[static_cast<std::size_t>(alphabet)];
}

Json AlphabetJson(const std::optional<Alphabet>& alphabet) {
  return alphabet ? Json(IdOf(*alphabet)) : Json(nullptr);
}

// Names that are not UTF-8, which a file system allows, come out with U+FFFD in their place.
void AppendJson(const Json& value, std::string& out) {
  // -1 keeps the value on one line, and false leaves letters outside ASCII unescaped. The default
  // error handler would throw on a name that is not UTF-8.
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// How many characters a UTF-8 text holds.
std::size_t CharactersIn(std::string_view utf8) {
  std::size_t characters = 0;
  // Continuation bytes have 10 as their top bits; the others each start a character, so the six
  // bytes of «кот» count as 3.
  for (const char byte : utf8) characters += (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
  return characters;
}

constexpr std::string_view kFixableRule = "mixed-alphabets";
constexpr std::string_view kUndecidedRule = "mixed-alphabets-undecided";

// Serves both as SARIF's level and as the name of GitHub's command, which share these two words.
const char* LevelOf(const Finding& finding) { return finding.Decided() ? "error" : "warning"; }

// GitHub's escaping of a workflow command's message, and, with colons and commas too, of its
// properties.
void AppendEscaped(std::string_view text, bool property, std::string& out) {
  for (const char c : text) {
    // The percent sign opens the escapes, so it is escaped too; else a path that holds the text
    // %0A would be read as a line break.
    if (c == '%') {
      out += "%25"sv;
    } else if (c == '\r') {
      out += "%0D"sv;
    } else if (c == '\n') {
      out += "%0A"sv;
    } else if (property && c == ':') {
      out += "%3A"sv;
    } else if (property && c == ',') {
      out += "%2C"sv;
    } else {
      out += c;
    }
  }
}

// The slash is let through to keep the path's folders apart. Plain ranges, unlike isalnum, do not
// depend on the locale.
bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~/").find(c) != std::string_view::npos;
}

void AppendPercentEncoded(std::string_view path, std::string& out) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : path) {
    if (IsUnreserved(c)) {
      out += c;
    } else {
      // Each byte is escaped by itself, so «п», which is D0 BF, gives %D0%BF. Where char is
      // signed, such a byte is negative and would index outside kHex without the cast.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

std::string WithSlashes(std::string_view path) {
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  return slashed;
}

// Expects slashes already turned by WithSlashes: «C:/repo» has a drive, «C:repo» and «C:» do not.
bool HasDrive(std::string_view path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         path[2] == '/';
}

}  // namespace

// Texts are taken in the language in use now, so UseLanguage must come before a printer is made; a
// later call does not change them. names_ follows the order of Alphabet's values.
Verdicts::Verdicts()
    : names_{{Tr("Cyrillic letters"), Tr("in Cyrillic")},
             {Tr("Latin letters"), Tr("in Latin")},
             {Tr("Greek letters"), Tr("in Greek letters")}},
      decided_(Tr("word \"{}\" is written {}: \"{}\" ({})")),
      undecided_(Tr("word \"{}\" mixes alphabets, and which to write it in is unclear ({})")),
      hiding_(Tr("word \"{}\" holds characters of no alphabet of its own ({})")),
      others_(Tr("other characters")) {}

void Verdicts::Append(const Finding& finding, std::string& out) {
  letters_.clear();
  AppendLetterList(finding, letters_);
  if (finding.Decided()) {
    // Counts on Decided() being true only where alphabet is set.
    const std::string_view writtenIn =
        names_[static_cast<std::size_t>(*finding.alphabet)].writtenIn;
    AppendFilled(decided_, {finding.word, writtenIn, finding.suggestion, letters_}, out);
  } else {
    // One listed letter with an alphabet is enough for the mixed wording. If the list holds only
    // U+200B, which has none, the word gets hiding_ instead.
    const bool mixes = std::any_of(finding.letters.begin(), finding.letters.end(),
                                   [](const FoundLetter& letter) { return letter.alphabet; });
    AppendFilled(mixes ? undecided_ : hiding_, {finding.word, letters_}, out);
  }
}

// «латинские буквы: o, p; греческие буквы: ο»: the letters by the alphabet they are in, then
// those of other scripts and the zero-width characters.
void Verdicts::AppendLetterList(const Finding& finding, std::string& out) const {
  constexpr std::optional<Alphabet> kGroups[] = {Alphabet::Cyrillic, Alphabet::Latin,
                                                 Alphabet::Greek, std::nullopt};
  bool firstList = true;
  for (const std::optional<Alphabet> alphabet : kGroups) {
    bool first = true;
    for (const FoundLetter& letter : finding.letters) {
      // Two empty optionals compare equal, so the last pass gathers the letters without an
      // alphabet.
      if (letter.alphabet != alphabet) continue;
      // The heading waits for a group's first letter, so an empty group leaves nothing behind. For
      // k, ο, a the Latin pass writes «Latin letters: k, a» and the Greek one «; Greek letters:
      // ο».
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

void TextPrinter::Print(const Finding& finding, std::string& out) {
  out += finding.path;
  out += ':';
  AppendNumber(finding.line, out);
  out += ':';
  AppendNumber(finding.column, out);
  out += ": "sv;
  verdicts_.Append(finding, out);
  out += '\n';
}

// The array stays open for the findings. With none, End still closes it into a valid empty one.
void JsonPrinter::Begin(std::string& out) { out += "{\"findings\":["sv; }

void JsonPrinter::Print(const Finding& finding, std::string& out) {
  message_.clear();
  verdicts_.Append(finding, message_);
  // Made an array at once, since a default Json that nothing is pushed to would come out as null.
  Json letters = Json::array();
  for (const FoundLetter& letter : finding.letters) {
    letters.push_back({{"letter", letter.letter}, {"alphabet", AlphabetJson(letter.alphabet)}});
  }
  const Json object = {
      {"path", finding.path},
      {"line", finding.line},
      {"column", finding.column},
      {"word", finding.word},
      {"suggestion", finding.Decided() ? Json(finding.suggestion) : Json(nullptr)},
      {"alphabet", AlphabetJson(finding.alphabet)},
      {"letters", std::move(letters)},
      {"message", message_},
  };
  // The line break goes before the object, so the comma from Separator ends the line above.
  out += '\n';
  AppendJson(object, out);
}

void JsonPrinter::End(const Summary& summary, std::string& out) {
  Json files = Json::array();
  for (const Summary::File& file : summary.filesWithFindings) {
    files.push_back({{"path", file.path}, {"findings", file.findings}, {"words", file.words}});
  }
  const Json totals = {
      {"files_checked", summary.filesChecked},
      {"files_skipped_as_binary", summary.filesSkippedAsBinary},
      {"files_failed", summary.filesFailed},
      {"files_with_findings", std::move(files)},
      {"findings", summary.findings},
  };
  out += "\n],\"summary\":"sv;
  AppendJson(totals, out);
  out += "}\n"sv;
}

void SarifPrinter::Begin(std::string& out) {
  const auto rule = [](std::string_view id, std::string_view name, std::string_view text,
                       const char* level) {
    // The doubled braces make an object with one key; a single pair around "text" and its value
    // would make an array of two strings.
    return Json{{"id", id},
                {"name", name},
                {"shortDescription", {{"text", text}}},
                {"defaultConfiguration", {{"level", level}}}};
  };
  // The order of the rules is what ruleIndex in Print refers to: 0 for the fixable, 1 for the
  // undecided.
  const Json driver = {
      {"name", "lookalike"},
      {"version", LOOKALIKE_VERSION},
      {"rules",
       {rule(kFixableRule, "MixedAlphabets",
             Tr("A word mixes alphabets; written wholly in its own, it reads the same"), "error"),
        rule(kUndecidedRule, "MixedAlphabetsUndecided",
             Tr("A word mixes alphabets, and which one it belongs to cannot be decided"),
             "warning")}},
  };
  // The log is written as it goes: its head, the results one by one, then its tail.
  std::string head = Json{{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                          {"version", "2.1.0"},
                          {"runs",
                           {{{"tool", {{"driver", driver}}},
                             {"columnKind", "unicodeCodePoints"},
                             {"results", Json::array()}}}}}
                         .dump();
  // Cuts the four characters that close the results, the run, the runs and the log, leaving the
  // results array open for Print. This holds only while "results" is the run's last key and "runs"
  // the log's, in the order that ordered_json keeps.
  out += head.substr(0, head.size() - "]}]}"sv.size());
}

void SarifPrinter::Print(const Finding& finding, std::string& out) {
  message_.clear();
  verdicts_.Append(finding, message_);
  const std::string uri = PathUri(finding.path, currentFolder_);
  // The end is exclusive and counted in characters, as columnKind declares: «кoмпании» at column
  // 17 has 8, so it ends at 25.
  const std::size_t endColumn = finding.column + CharactersIn(finding.word);
  const Json region = {
      {"startLine", finding.line},
      {"startColumn", finding.column},
      {"endLine", finding.line},
      {"endColumn", endColumn},
  };
  Json result = {
      {"ruleId", finding.Decided() ? kFixableRule : kUndecidedRule},
      {"ruleIndex", finding.Decided() ? 0 : 1},
      {"level", LevelOf(finding)},
      {"message", {{"text", message_}}},
      {"locations",
       {{{"physicalLocation", {{"artifactLocation", {{"uri", uri}}}, {"region", region}}}}}},
  };
  // An undecided finding gets no "fixes" key at all. The fix deletes the same region that the
  // location marks.
  if (finding.Decided()) {
    result["fixes"] = {
        {{"description", {{"text", Filled(Tr("Write \"{}\""), {finding.suggestion})}}},
         {"artifactChanges",
          {{{"artifactLocation", {{"uri", uri}}},
            {"replacements",
             {{{"deletedRegion", region},
               {"insertedContent", {{"text", finding.suggestion}}}}}}}}}}};
  }
  out += '\n';
  AppendJson(result, out);
}

// Puts back the four closing characters that Begin cut off; the two must change together.
void SarifPrinter::End(const Summary&, std::string& out) { out += "\n]}]}\n"sv; }

void GithubPrinter::Print(const Finding& finding, std::string& out) {
  message_.clear();
  verdicts_.Append(finding, message_);
  out += "::"sv;
  out += LevelOf(finding);
  out += " file="sv;
  AppendEscaped(finding.path, true, out);
  out += ",line="sv;
  AppendNumber(finding.line, out);
  out += ",col="sv;
  AppendNumber(finding.column, out);
  out += ",title="sv;
  AppendEscaped(Tr("lookalike: mixed alphabets"), true, out);
  out += "::"sv;
  // After the second «::» colons and commas are plain text, so only percent signs and line breaks
  // are escaped here, unlike in the properties above.
  AppendEscaped(message_, false, out);
  out += '\n';
}

std::unique_ptr<Printer> PrinterFor(Format format, std::string currentFolder) {
  switch (format) {
    case Format::Json:
      return std::make_unique<JsonPrinter>();
    case Format::Sarif:
      return std::make_unique<SarifPrinter>(std::move(currentFolder));
    case Format::Github:
      return std::make_unique<GithubPrinter>();
    case Format::Text:
      break;
  }
  return std::make_unique<TextPrinter>();
}

std::string SummaryText(const Summary& summary) {
  // The number is given twice: TrPlural chooses the form by it, and Filled writes it in. The same
  // goes for the counts below.
  std::string text = Filled(TrPlural("{} file checked", "{} files checked", summary.filesChecked),
                            {Number(summary.filesChecked)});
  if (summary.filesSkippedAsBinary > 0) {
    text += ", "sv;
    text += Filled(
        TrPlural("{} binary file skipped", "{} binary files skipped", summary.filesSkippedAsBinary),
        {Number(summary.filesSkippedAsBinary)});
  }
  if (summary.filesFailed > 0) {
    text += ", "sv;
    text += Filled(
        TrPlural("{} file could not be read", "{} files could not be read", summary.filesFailed),
        {Number(summary.filesFailed)});
  }
  text += '\n';
  for (const Summary::File& file : summary.filesWithFindings) {
    text += "  "sv;
    text += file.path;
    text += ": "sv;
    text += Filled(TrPlural("{} finding", "{} findings", file.findings), {Number(file.findings)});
    text += ' ';
    text += Filled(TrPlural("in {} word", "in {} words", file.words), {Number(file.words)});
    text += '\n';
  }
  if (summary.findings == 0) {
    text += Tr("No findings");
  } else {
    text += Filled(TrPlural("{} finding in all", "{} findings in all", summary.findings),
                   {Number(summary.findings)});
  }
  text += '\n';
  return text;
}

std::string PathUri(std::string_view path, std::string_view currentFolder) {
  std::string slashed = WithSlashes(path);
  std::string folder = WithSlashes(currentFolder);
  // With its closing slash, «/repo/» matches «/repo/a.md» but not «/repository/a.md».
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // A view into slashed, which must stay unchanged while the prefix is trimmed.
  std::string_view relative = slashed;
  while (relative.starts_with("./")) relative.remove_prefix(2);
  const bool absolute = relative.starts_with('/') || HasDrive(relative);
  std::string uri;
  if (absolute && !folder.empty() && relative.starts_with(folder)) {
    relative.remove_prefix(folder.size());
  } else if (absolute) {
    uri = HasDrive(relative) ? "file:///" : "file://";
    if (HasDrive(relative)) {
      // The drive is copied as it is, because the encoder would turn its colon into %3A.
      uri += relative.substr(0, 2);
      relative.remove_prefix(2);
    }
  }
  // Colons are encoded here, so the start of a relative name such as «a:b.md» cannot be taken for
  // a URI scheme.
  AppendPercentEncoded(relative, uri);
  return uri;
}

}  // namespace cli
