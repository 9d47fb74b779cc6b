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
#include "cli/MappedFile.h"

namespace cli {

class TextReader {
 public:
  // Reads the byte order mark, if the encoding allows one, at once.
  TextReader(std::FILE* file, std::string name, Encoding encoding);
  // A file mapped into memory, which must outlive the reader and its chunks. What the reader
  // has passed long before leaves the program's memory as it reads on.
  TextReader(MappedFile& mapped, std::string name, Encoding encoding);

  const Encoding& TextEncoding() const { return encoding_; }
  std::string_view ByteOrderMark() const { return mark_; }
  // The file's first bytes, its byte order mark among them, up to `most` of them; asked before
  // the first Next.
  std::string_view FirstBytes(std::size_t most) const { return {data_, std::min(end_, most)}; }

  // The next chunk, checked for what its encoding cannot read but not yet decoded; false at the
  // end of the file. Throws DecodeError, or FileError.
  bool Next();
  // Reads the rest of the file only for what its encoding cannot read: throws as Next does.
  void CheckRest();
  // From now on, chunks are not checked: the rest of the file is known to be readable, having
  // been checked whole by another reader.
  void SkipChecks() { checked_ = true; }
  std::string_view Bytes() const { return {data_ + start_, chunkLength_}; }
  // Whether the chunks' bytes stay where they are as the reader reads on: a mapped file's do.
  bool BytesStay() const { return file_ == nullptr; }
  // The buffer that holds the chunk handed out last, so that the chunk's bytes stay where they
  // are while the reader reads on into another: `spare`, if any, else a new one. The next call
  // is Next.
  std::unique_ptr<char[]> GiveBuffer(std::unique_ptr<char[]> spare);

 private:
  std::string_view Pending() const { return {data_ + start_, end_ - start_}; }
  void ReadMark(const Encoding& encoding);
  void Fill();

  std::FILE* file_;
  std::string name_;
  Encoding encoding_;
  std::string mark_;
  // Bytes read and not yet handed out lie from start_ to end_; the chunk handed out last is
  // the first chunkLength_ of them.
  std::unique_ptr<char[]> bytes_;
  MappedFile* mapped_ = nullptr;
  std::size_t releasedTo_ = 0;
  const char* data_;  // the buffer's, or the mapped bytes
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t chunkLength_ = 0;
  std::size_t offset_ = 0;  // in the file, of start_
  bool atEnd_ = false;
  bool checked_ = false;
};

}  // namespace cli
