#pragma once

// What the commands need of the system: files by name, a replacement written beside a file,
// and the standard streams. One implementation per system.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A file that cannot be read or written; the message names it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's arguments in UTF-8, whatever the system hands over.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard input and output carry bytes as they are, line breaks included.
void UseBinaryStandardStreams();

// The file, open to read bytes; throws FileError.
std::FILE* OpenToRead(const std::string& path);
// Whether an open file is a regular one, which can be opened and read again by its name; a
// pipe or a device gives its bytes only once.
bool IsRegularFile(std::FILE* file);

// A new file beside path; Commit puts it in path's place with path's permissions. Dropped
// uncommitted, it is removed and path stays as it was.
class Replacement {
 public:
  explicit Replacement(const std::string& path);
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();

  std::FILE* Stream() { return stream_; }
  void Commit();

 private:
  std::string target_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

// Writes UTF-8 text to stdout or stderr: as characters on a console, as bytes elsewhere.
void WriteText(std::FILE* stream, std::string_view utf8);

}  // namespace cli
