#include "cli/Options.h"

#include <algorithm>
#include <optional>

#include "cli/Messages.h"

namespace cli {

std::string_view HelpText() {
  return Tr(
      "Usage: lookalike [COMMAND [OPTIONS] [FILE...]]\n"
      "Without arguments, opens the window. Without a FILE, or with -, reads standard input.\n"
      "\n"
      "Commands:\n"
      "  check        find words that mix Cyrillic and Latin (or Greek) letters;\n"
      "               exit code 0: none found, 1: found, 2: an error\n"
      "                 lookalike check report.txt\n"
      "  fix          write each such word in its own alphabet, where that can be decided\n"
      "                 lookalike fix draft.txt > clean.txt\n"
      "                 lookalike fix --in-place *.md\n"
      "  to-latin     replace the sixteen Cyrillic look-alike letters with Latin ones everywhere\n"
      "                 lookalike to-latin text.txt\n"
      "  to-cyrillic  replace the sixteen Latin look-alike letters with Cyrillic ones everywhere\n"
      "                 lookalike to-cyrillic text.txt\n"
      "  count        the number of Latin letters in the text (a line \"N FILE\" per file if "
      "there\n"
      "               are several)\n"
      "                 lookalike count text.txt\n"
      "\n"
      "Options:\n"
      "  --encoding=ENCODING  utf-8 (the default; a file with a UTF-16 byte order mark is read as\n"
      "                       UTF-16), utf-16, cp1251, koi8-r, cp866; the text is written back in\n"
      "                       the same encoding\n"
      "  --in-place           fix, to-latin, to-cyrillic: write the result into the file itself; "
      "a\n"
      "                       file with nothing to change is not rewritten\n"
      "  --help, --version\n");
}

Request Parsed(const std::vector<std::string>& args) {
  Request request;
  request.command = args[1];
  bool options = true;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--in-place" && request.command != "check" &&
               request.command != "count") {
      request.inPlace = true;
    } else if (options && arg.starts_with("--encoding=")) {
      const std::optional<Encoding> encoding = Encoding::Named(arg.substr(11));
      if (!encoding) throw UsageError(Filled(Tr("unknown encoding: {}"), {arg.substr(11)}));
      request.encoding = *encoding;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      throw UsageError(Filled(Tr("unknown option: {}"), {arg}));
    } else {
      request.files.push_back(arg);
    }
  }
  if (request.files.empty()) request.files.push_back("-");
  if (request.inPlace &&
      std::find(request.files.begin(), request.files.end(), "-") != request.files.end()) {
    throw UsageError(std::string(Tr("--in-place needs a file, not standard input")));
  }
  return request;
}

std::string UsageHint() { return std::string(Tr("See: lookalike --help")) + "\n"; }

}  // namespace cli
