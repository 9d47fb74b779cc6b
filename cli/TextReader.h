#pragma once

// A text file read in chunks that end at line breaks, each decoded whole: any size of file in
// bounded memory, with every word and line whole in one chunk. A line longer than a chunk may
// be is cut at a space.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/Encoding.h"

namespace cli {

class TextReader {
 public:
  // Reads the byte order mark, if the encoding allows one, at once.
  TextReader(std::FILE* file, std::string name, Encoding encoding);

  const Encoding& TextEncoding() const { return encoding_; }
  std::string_view ByteOrderMark() const { return mark_; }
  const std::string& Name() const { return name_; }

  // The next chunk; false at the end of the file. Throws DecodeError, or FileError.
  bool Next();
  std::string_view Bytes() const { return std::string_view(pending_).substr(0, chunkLength_); }
  const std::u16string& Text() const { return text_; }

 private:
  bool Fill();

  std::FILE* file_;
  std::string name_;
  Encoding encoding_;
  std::string mark_;
  std::string pending_;     // read, not yet handed out
  std::size_t offset_ = 0;  // of pending_ in the file
  bool atEnd_ = false;
  std::size_t chunkLength_ = 0;  // the chunk handed out is the start of pending_
  std::u16string text_;
};

}  // namespace cli
