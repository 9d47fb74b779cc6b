#include "cli/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/Files.h"
#include "cli/Messages.h"

namespace cli {
namespace {

constexpr std::size_t kReadSize = 256 << 10;
constexpr std::size_t kLongestLine = 768 << 10;
constexpr std::size_t kCapacity = kLongestLine + kReadSize;
// How much of a mapped file is kept in memory behind the reader, for the chunks still being
// checked, and how much more is let go at a time.
constexpr std::size_t kKeptBehind = 4 << 20;
constexpr std::size_t kReleasedEach = 1 << 20;
// As much as the hint at a file that is not UTF-8 looks at.
constexpr std::size_t kBytesKeptOnError = 64 << 10;

}  // namespace

TextReader::TextReader(std::FILE* file, std::string name, Encoding encoding)
    : file_(file),
      name_(std::move(name)),
      encoding_(encoding),
      bytes_(new char[kCapacity]),
      data_(bytes_.get()) {
  ReadMark(encoding);
}

TextReader::TextReader(MappedFile& mapped, std::string name, Encoding encoding)
    : file_(nullptr),
      name_(std::move(name)),
      encoding_(encoding),
      mapped_(&mapped),
      data_(mapped.Bytes().data()) {
  ReadMark(encoding);
}

void TextReader::ReadMark(const Encoding& encoding) {
  while (end_ < 3 && !atEnd_) Fill();
  std::size_t markLength = 0;
  encoding_ = encoding.AsAnnounced(Pending(), markLength);
  mark_ = Pending().substr(0, markLength);
  start_ = markLength;
  offset_ = markLength;
}

// Reads on after what is pending, moved to the front of the buffer first; of a mapped file,
// takes in the bytes after what is pending.
void TextReader::Fill() {
  if (file_ == nullptr) {
    const std::size_t more = std::min(kReadSize, mapped_->Bytes().size() - end_);
    end_ += more;
    atEnd_ = more == 0;
    if (start_ >= releasedTo_ + kKeptBehind + kReleasedEach) {
      mapped_->Release(releasedTo_, start_ - kKeptBehind);
      releasedTo_ = start_ - kKeptBehind;
    }
    return;
  }
  if (start_ > 0) {
    std::memmove(bytes_.get(), bytes_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  const std::size_t read = std::fread(bytes_.get() + end_, 1, kReadSize, file_);
  end_ += read;
  if (read == 0) {
    if (std::ferror(file_)) {
      const int error = errno;
      throw FileError(name_ + ": " + std::string(Tr("cannot read")) + ": " + ErrnoText(error));
    }
    atEnd_ = true;
  }
}

std::unique_ptr<char[]> TextReader::GiveBuffer(std::unique_ptr<char[]> spare) {
  if (!spare) spare.reset(new char[kCapacity]);
  const std::string_view rest = Pending().substr(chunkLength_);
  std::memcpy(spare.get(), rest.data(), rest.size());
  std::swap(bytes_, spare);
  data_ = bytes_.get();
  offset_ += chunkLength_;
  start_ = 0;
  end_ = rest.size();
  chunkLength_ = 0;
  return spare;
}

void TextReader::CheckRest() {
  start_ += chunkLength_;
  offset_ += chunkLength_;
  chunkLength_ = 0;
  while (true) {
    const std::size_t read = encoding_.Validate(Pending(), atEnd_, offset_);
    start_ += read;
    offset_ += read;
    if (atEnd_) return;
    Fill();
  }
}

bool TextReader::Next() {
  start_ += chunkLength_;
  offset_ += chunkLength_;
  chunkLength_ = 0;
  std::size_t end = 0;
  while (true) {
    end = encoding_.AfterLastLineBreak(Pending(), atEnd_);
    if (end > 0 || atEnd_) break;
    if (end_ - start_ >= kLongestLine) {
      end = encoding_.AfterLastWordEnd(Pending());
      // No word is that long: a run of letters and digits without end is looked at in pieces.
      if (end == 0) end = end_ - start_;
      break;
    }
    Fill();
  }
  if (atEnd_ && end == 0) end = end_ - start_;
  if (end == 0) return false;
  // Only a chunk of all the bytes read, short of the end of the file, may end inside a
  // character; the others end at a line break, the end of a word or the end.
  const bool allRead = end == end_ - start_;
  if (checked_ && (atEnd_ || !allRead)) {
    chunkLength_ = end;
    return true;
  }
  try {
    chunkLength_ = encoding_.Validate(Pending().substr(0, end), atEnd_ && allRead, offset_);
  } catch (DecodeError& error) {
    error.Keep(Pending().substr(0, kBytesKeptOnError));
    throw;
  }
  return true;
}

}  // namespace cli
