#pragma once

// What the commands need of the system: files by name, a file rewritten in place, and the
// standard streams. One implementation per system.

#include <cstdio>
#include <memory>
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

// The program's arguments in UTF-8, whatever the system hands over. On Windows, whose shells
// hand patterns over as typed, `*` and `?` in names are expanded as its console tools do, and
// `/?` is --help.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard input and output carry bytes as they are, line breaks included.
void UseBinaryStandardStreams();
// A write past the file-size limit (ulimit -f) fails with an error that can be reported,
// instead of ending the program.
void FailWritesPastSizeLimit();

// The file, open to read bytes; throws FileError.
std::FILE* OpenToRead(const std::string& path);
// Whether an open file is a regular one, which can be opened and read again by its name; a
// pipe or a device gives its bytes only once.
bool IsRegularFile(std::FILE* file);

// Writes all the bytes to stream; throws FileError naming `name` when the system takes fewer.
void WriteBytes(std::FILE* stream, std::string_view bytes, const std::string& name);
// Hands what stream holds to the system; throws FileError naming `name` when any of what was
// written to it since it was opened did not get there.
void Flush(std::FILE* stream, const std::string& name);

// A file rewritten in place, as one step that either completes or leaves the file as it was.
// The original is opened to read; the new content goes to a temporary file in its folder, which
// has no name where the system allows it (so that even a kill leaves nothing behind), else a
// short one that SIGINT, SIGTERM and SIGHUP remove. Commit gives the new file the original's
// owner and group (as far as the process may), mode, ACLs and extended attributes (on Windows:
// its attributes, ACL, streams and creation time) and puts it in the original's place. A
// symbolic link stays a link to the file rewritten.
//
// Refused with FileError, before anything is written: anything but a regular file (a pipe or
// a device might never end); a file with other hard links, which a new file would split from
// it; on Windows, a read-only file.
class Replacement {
 public:
  explicit Replacement(const std::string& path);
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  // Uncommitted, the temporary file goes and the original stays as it was.
  ~Replacement();

  // The original, to read from its start.
  std::FILE* Original();
  // Where the new content goes, for a writer that streams it.
  std::FILE* Stream();
  // Adds bytes to the new content; throws FileError.
  void Write(std::string_view bytes);
  // Puts the new content in the original's place. Throws FileError, the original unchanged,
  // when the new content could not be written whole, or when the original is no longer the
  // file that was opened as it was then (another program wrote it, or put another file in its
  // place, meanwhile): that program's work is kept.
  void Commit();
  // Throws FileError, the message saying so, when the original is no longer the file that was
  // opened as it was then: for a caller whose read of it failed, perhaps for that reason.
  void CheckUnchanged() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes UTF-8 text to stdout or stderr: as characters on a console, as bytes elsewhere. What
// does not get through shows in Flush.
void WriteText(std::FILE* stream, std::string_view utf8);
// Whether stdout or stderr is a console that takes characters rather than bytes: Windows's.
bool IsConsole(std::FILE* stream);
// Standard input. From a Windows console, the characters typed up to Ctrl+Z, in UTF-8: typed
// in the console's code page, they would otherwise come as its bytes.
std::FILE* StandardInput();

}  // namespace cli
