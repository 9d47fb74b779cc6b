/*
 * Turns the program's arguments into a Request, or throws UsageError with a message already in the
 * language in use. Parsed takes the command first, because which options are accepted depends on
 * it, then goes through the rest, handing what looks like an option to TookOption and keeping the
 * others as paths. Arguments holds the position they share, which an option's value may move
 * forward. The language has to be chosen before any of this runs, for the errors and the help text
 * to come out in it.
 */
#include "cli/Options.h"

#include <algorithm>
#include <optional>

#include "cli/Messages.h"

namespace cli {
namespace {

using namespace std::string_view_literals;

// A command added here also needs a look at Writes, at the conditions in TookOption and at the
// help text, which repeat the names.
constexpr std::string_view kCommands[] = {"check",    "fix",         "text",
                                          "to-latin", "to-cyrillic", "count"};

// Named by exception: a new command counts as writing, and so accepts --in-place, unless it is
// added here.
bool Writes(std::string_view command) {
  return command != "check" && command != "count" && command != "text";
}

Format FormatNamed(std::string_view name) {
  if (name == "text") return Format::Text;
  if (name == "json") return Format::Json;
  if (name == "sarif") return Format::Sarif;
  if (name == "github") return Format::Github;
  throw UsageError(Filled(Tr("unknown format: {} (text, json, sarif or github)"), {name}));
}

// The last --encoding wins: after auto, a named one turns guessing off again. encodingGiven is set
// either way, which tells a choice that was spelled out from the default.
void SetEncoding(std::string_view name, Request& request) {
  if (name == "auto") {
    request.guessEncoding = true;
    request.encodingGiven = true;
    return;
  }
  const std::optional<Encoding> encoding = Encoding::Named(name);
  // Checked before the request is touched, so an unknown name changes nothing in it.
  if (!encoding) throw UsageError(Filled(Tr("unknown encoding: {}"), {name}));
  request.encoding = *encoding;
  request.guessEncoding = false;
  request.encodingGiven = true;
}

// The arguments one after the other, an option's value taken from after its «=» or from the
// next argument.
class Arguments {
 public:
  // Keeps a reference, so the vector must outlive this object.
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}

  // Moves before it looks, so the first call lands on args[1] and passes over args[0], the
  // program's name. Current may be read only after a call that returned true.
  bool Next() { return ++at_ < args_.size(); }
  const std::string& Current() const { return args_[at_]; }
  // Whether the current argument is the option, bare or with «=value».
  bool Is(std::string_view option) const {
    const std::string_view arg = Current();
    // The «=» is required right after the name, so that --formats is not taken for --format.
    return arg == option ||
           (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
  }
  // Expects that Is(option) holds for the current argument. For --encoding=cp1251 the name has 10
  // characters and the value starts at 11; --encoding= gives an empty value. In the bare form the
  // next argument is used up whatever it looks like, even if it begins with a dash.
  std::string Value(std::string_view option) {
    const std::string_view arg = Current();
    if (arg.size() > option.size()) return std::string(arg.substr(option.size() + 1));
    if (!Next()) throw UsageError(Filled(Tr("{} needs a value"), {option}));
    return Current();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t at_ = 0;
};

// Takes the current argument as an option of the command; false when it is none.
bool TookOption(Arguments& arguments, Request& request) {
  const std::string& arg = arguments.Current();
  if (arg == "--help" || arg == "-h") {
    request.help = true;
  } else if (arg == "--version") {
    request.version = true;
  } else if (arg == "--in-place" && Writes(request.command)) {
    request.inPlace = true;
  } else if (arg == "--quiet" || arg == "-q") {
    request.quiet = true;
  } else if (arg == "--hidden") {
    request.hidden = true;
  } else if (arg == "--no-ignore") {
    request.noIgnore = true;
  } else if (arguments.Is("--encoding")) {
    SetEncoding(arguments.Value("--encoding"), request);
  } else if (arguments.Is("--format") && request.command == "check") {
    request.format = FormatNamed(arguments.Value("--format"));
  } else if (arguments.Is("--allow") && (request.command == "check" || request.command == "fix")) {
    // Added to the list, where a repeated --format or --encoding replaces the earlier value.
    request.allowed.push_back(arguments.Value("--allow"));
  } else {
    return false;
  }
  return true;
}

}  // namespace

Request Parsed(const std::vector<std::string>& args) {
  Request request;
  Arguments arguments(args);
  // No arguments at all: the request goes back as it was made, without the «-» that a command gets
  // when no path is given.
  if (!arguments.Next()) return request;
  // In the command's place these two end the parsing at once, and whatever follows them is not
  // looked at.
  if (arguments.Current() == "--help" || arguments.Current() == "-h") {
    request.help = true;
    return request;
  }
  if (arguments.Current() == "--version") {
    request.version = true;
    return request;
  }
  request.command = arguments.Current();
  if (std::find(std::begin(kCommands), std::end(kCommands), request.command) ==
      std::end(kCommands)) {
    throw UsageError(Filled(Tr("unknown command: {}"), {request.command}));
  }
  // True until a bare --, after which everything is a path, even a name such as -q or a second --.
  bool options = true;
  while (arguments.Next()) {
    // Refers to the vector's element, not to the position, so it still names the option after
    // TookOption has moved on to a value.
    const std::string& arg = arguments.Current();
    if (options && arg == "--") {
      // A lone - is too short for this test and falls through to the paths, where it stands for
      // standard input. Options and paths may come in any order.
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      if (!TookOption(arguments, request)) {
        throw UsageError(Filled(Tr("unknown option for {}: {}"), {request.command, arg}));
      }
    } else {
      request.paths.push_back(arg);
    }
  }
  if (request.paths.empty()) request.paths.push_back("-");
  // After the default path is filled in, so that --in-place without a path is refused just like
  // --in-place with -.
  if (request.inPlace &&
      std::find(request.paths.begin(), request.paths.end(), "-") != request.paths.end()) {
    throw UsageError(std::string(Tr("--in-place needs a file, not standard input")));
  }
  return request;
}

// The pieces join into one literal, which is a single key of the catalogue: a change to any
// character here needs the same change in the msgid, or the whole help falls back to English. The
// options are listed by hand and must be kept in step with TookOption.
std::string_view HelpText() {
  return Tr(
      "Usage: lookalike [COMMAND [OPTIONS] [PATH...]]\n"
      "Without arguments, opens the window. Without a PATH, or with -, reads standard input.\n"
      "A folder is walked as ripgrep walks it: files and folders that .gitignore, .ignore,\n"
      ".git/info/exclude or git's global excludes name, hidden ones and binary files are\n"
      "skipped, and symbolic links to folders are not followed. A file named is always read,\n"
      "unless it is neither text nor a document.\n"
      "\n"
      "Commands:\n"
      "  check        find words that mix Cyrillic and Latin (or Greek) letters;\n"
      "               exit code 0: none found, 1: found, 2: an error\n"
      "                 lookalike check report.txt\n"
      "                 lookalike check --format=sarif docs > lookalike.sarif\n"
      "  fix          write each such word in its own alphabet, where that can be decided\n"
      "                 lookalike fix draft.txt > clean.txt\n"
      "                 lookalike fix --in-place docs\n"
      "  text         write the text of a file as UTF-8: for a document (.docx, .odt, .fodt,\n"
      "               .epub, .fb2 and the other formats check reads), its text in reading\n"
      "               order, one paragraph a line, which check's lines and columns count in\n"
      "                 lookalike text essay.docx\n"
      "  to-latin     replace the sixteen Cyrillic look-alike letters with Latin ones everywhere\n"
      "                 lookalike to-latin text.txt\n"
      "  to-cyrillic  replace the sixteen Latin look-alike letters with Cyrillic ones everywhere\n"
      "                 lookalike to-cyrillic text.txt\n"
      "  count        the number of Latin letters in the text (a line \"N FILE\" per file if "
      "there\n"
      "               are several)\n"
      "                 lookalike count text.txt\n"
      "\n"
      "Options (a value after = or as the next argument):\n"
      "  --encoding=ENCODING  utf-8 (the default; a file with a UTF-16 byte order mark is read as\n"
      "                       UTF-16), utf-16, cp1251, koi8-r, cp866, or auto: UTF-8 where the\n"
      "                       file reads so, else the Russian code page it reads as; the text is\n"
      "                       written back in the same encoding; for text files only, not for\n"
      "                       documents\n"
      "  --in-place           fix, to-latin, to-cyrillic: write the result into the file itself; "
      "a\n"
      "                       file with nothing to change is not rewritten\n"
      "  --format=FORMAT      check: text (the default), json, sarif (SARIF 2.1.0) or github\n"
      "                       (workflow commands that annotate the lines)\n"
      "  --quiet, -q          print only the findings: no summary, no list of files changed\n"
      "  --allow=WORD         check, fix: never report nor change the word; may be repeated,\n"
      "                       and .lookalike.toml may list more (allow = [...])\n"
      "  --hidden             walk hidden files and folders too (never .git)\n"
      "  --no-ignore          walk what ignore files and .lookalike.toml's exclude leave out too\n"
      "  --help, -h           this help; lookalike COMMAND --help as well\n"
      "  --version            the version\n"
      "\n"
      ".lookalike.toml, in the current folder or the nearest above it:\n"
      "    allow = [\"WORD\"]          words never reported nor changed\n"
      "    exclude = [\"vendor/**\"]   paths never walked (glob patterns, as in .gitignore)\n");
}

// The line break is added outside Tr, so it is not part of the msgid.
std::string UsageHint() { return std::string(Tr("See: lookalike --help")) + "\n"; }

}  // namespace cli
