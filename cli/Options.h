#pragma once

// What a command line asks for, and the help that tells how to ask.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"

namespace cli {

// How check writes its findings.
enum class Format { Text, Json, Sarif, Github };

struct Request {
  std::string command;
  Encoding encoding = Encoding::Utf8();
  // --encoding=auto: each file in UTF-8 if it reads so, else in the Russian code page it reads
  // as.
  bool guessEncoding = false;
  bool encodingGiven = false;  // by --encoding, which documents refuse
  bool inPlace = false;
  Format format = Format::Text;
  bool quiet = false;
  std::vector<std::string> allowed;  // words never reported nor changed
  bool hidden = false;               // walk hidden files and folders too
  bool noIgnore = false;             // walk what ignore files exclude too
  bool help = false;
  bool version = false;
  std::vector<std::string> paths;  // "-" for standard input, which is the one without any
};

// A command line that asks for what there is not; the message says what.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// args[0] is the program's name. Options take their value as --option=value or as the next
// argument; after «--» every argument is a path. Throws UsageError.
Request Parsed(const std::vector<std::string>& args);

// What --help prints.
std::string_view HelpText();
// What follows the message of a UsageError.
std::string UsageHint();

}  // namespace cli
