#pragma once

// A text file read in chunks that end at line breaks, each decoded whole: any size of file in
// bounded memory, with every word and line whole in one chunk. A line longer than a chunk may
// be is cut where a word ends, at a space where it can be.

#include <algorithm>
#include <cstdio>
#include <memory>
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
  // The file's first bytes, its byte order mark among them, up to `most` of them; asked before
  // the first Next.
  std::string_view FirstBytes(std::size_t most) const {
    return {bytes_.get(), std::min(end_, most)};
  }

  // The next chunk, checked for what its encoding cannot read but not yet decoded; false at the
  // end of the file. Throws DecodeError, or FileError.
  bool Next();
  // Reads the rest of the file only for what its encoding cannot read: throws as Next does.
  void CheckRest();
  // From now on, chunks are not checked: the rest of the file is known to be readable, having
  // been checked whole by another reader.
  void SkipChecks() { checked_ = true; }
  std::string_view Bytes() const { return {bytes_.get() + start_, chunkLength_}; }
  // The buffer that holds the chunk handed out last, so that the chunk's bytes stay where they
  // are while the reader reads on into another: `spare`, if any, else a new one. The next call
  // is Next.
  std::unique_ptr<char[]> GiveBuffer(std::unique_ptr<char[]> spare);

 private:
  std::string_view Pending() const { return {bytes_.get() + start_, end_ - start_}; }
  void Fill();

  std::FILE* file_;
  std::string name_;
  Encoding encoding_;
  std::string mark_;
  // Bytes read and not yet handed out lie from start_ to end_; the chunk handed out last is
  // the first chunkLength_ of them.
  std::unique_ptr<char[]> bytes_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t chunkLength_ = 0;
  std::size_t offset_ = 0;  // in the file, of start_
  bool atEnd_ = false;
  bool checked_ = false;
};

}  // namespace cli
