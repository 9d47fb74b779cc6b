#pragma once

// What a command line asks for, and the help that tells how to ask.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"

namespace cli {

struct Request {
  std::string command;
  Encoding encoding = Encoding::Utf8();
  bool inPlace = false;
  std::vector<std::string> files;  // "-" for standard input, which is the one without any
};

// A command line that asks for what there is not; the message says what.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// args[0] is the program's name, args[1] the command. Throws UsageError.
Request Parsed(const std::vector<std::string>& args);

// What --help prints.
std::string_view HelpText();
// What follows the message of a UsageError.
std::string UsageHint();

}  // namespace cli
