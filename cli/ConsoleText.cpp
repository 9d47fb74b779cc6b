/*
 * Decodes a file's bytes piece by piece into UTF-8 for a console, carrying any undecoded tail over
 * to the next call.
 */
#include "cli/ConsoleText.h"

#include "cli/Files.h"

namespace cli {

void ConsoleText::Write(std::string_view bytes) {
  pending_.append(bytes);
  WriteDecoded(false);
}

void ConsoleText::Finish() { WriteDecoded(true); }

void ConsoleText::WriteDecoded(bool atEnd) {
  // One unit per byte is room enough: four UTF-8 bytes give only two units.
  std::u16string text(pending_.size(), u'\0');
  std::size_t length = 0;
  const std::size_t read = encoding_.Decode(pending_, atEnd, offset_, text.data(), length);
  text.resize(length);
  std::string utf8;
  AppendUtf8(text, utf8);
  WriteText(console_, utf8);
  pending_.erase(0, read);
  offset_ += read;
}

}  // namespace cli
