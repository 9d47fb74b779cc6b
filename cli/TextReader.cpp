#include "cli/TextReader.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/Files.h"

namespace cli {
namespace {

constexpr std::size_t kReadSize = 1 << 20;
constexpr std::size_t kLongestLine = 8 << 20;

}  // namespace

TextReader::TextReader(std::FILE* file, std::string name, Encoding encoding)
    : file_(file), name_(std::move(name)), encoding_(encoding) {
  while (pending_.size() < 3 && Fill()) {
  }
  std::size_t markLength = 0;
  encoding_ = encoding.AsAnnounced(pending_, markLength);
  mark_ = pending_.substr(0, markLength);
  pending_.erase(0, markLength);
  offset_ = markLength;
}

bool TextReader::Fill() {
  if (atEnd_) return false;
  const std::size_t old = pending_.size();
  pending_.resize(old + kReadSize);
  const std::size_t read = std::fread(pending_.data() + old, 1, kReadSize, file_);
  pending_.resize(old + read);
  if (read == 0) {
    if (std::ferror(file_))
      throw FileError(name_ + ": не удаётся прочитать: " + std::strerror(errno));
    atEnd_ = true;
  }
  return read > 0;
}

bool TextReader::Next() {
  pending_.erase(0, chunkLength_);
  offset_ += chunkLength_;
  chunkLength_ = 0;
  std::size_t end = 0;
  while (true) {
    end = encoding_.AfterLastLineBreak(pending_, atEnd_);
    if (end > 0 || atEnd_) break;
    if (pending_.size() >= kLongestLine) {
      end = encoding_.AfterLastSpace(pending_);
      if (end == 0) end = pending_.size();
      break;
    }
    Fill();
  }
  if (atEnd_ && end == 0) end = pending_.size();
  if (end == 0) return false;
  text_.clear();
  const std::size_t decoded = encoding_.Decode(std::string_view(pending_).substr(0, end),
                                               atEnd_ && end == pending_.size(), offset_, text_);
  chunkLength_ = decoded;
  return true;
}

}  // namespace cli
