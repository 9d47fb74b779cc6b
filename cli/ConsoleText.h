#pragma once

// Text in a file's own encoding, written to a console as the characters it holds: a console
// shows characters in its own code page, which is seldom the file's.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/Encoding.h"

namespace cli {

class ConsoleText {
 public:
  ConsoleText(const Encoding& encoding, std::FILE* console)
      : encoding_(encoding), console_(console) {}

  // Writes the whole characters of bytes; a character cut at their end waits for the rest.
  void Write(std::string_view bytes);
  // Writes what waits; throws DecodeError when it is no whole character.
  void Finish();

 private:
  void WriteDecoded(bool atEnd);

  Encoding encoding_;
  std::FILE* console_;
  std::string pending_;
  std::size_t offset_ = 0;  // of pending_ in the whole text, for an error
};

}  // namespace cli
