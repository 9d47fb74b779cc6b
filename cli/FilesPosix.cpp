#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/Files.h"
#include "cli/Messages.h"

namespace cli {
namespace {

FileError ErrorAbout(const std::string& path, std::string_view doing) {
  const int error = errno;
  return FileError(path + ": " + std::string(doing) + ": " + ErrnoText(error));
}

// Through a symbolic link to the file it names, so that the link stays a link.
std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) throw ErrorAbout(path, Tr("cannot open"));
  return resolved;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

std::FILE* OpenToRead(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw ErrorAbout(path, Tr("cannot open"));
  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    throw ErrorAbout(path, Tr("cannot read"));
  }
  return file;
}

bool IsRegularFile(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

Replacement::Replacement(const std::string& path) : target_(Resolved(path)) {
  struct stat status {};
  if (stat(target_.c_str(), &status) != 0) throw ErrorAbout(path, Tr("cannot open"));
  std::string name = target_ + ".lookalike-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) throw ErrorAbout(path, Tr("cannot create a file beside it"));
  temporary_ = name;
  if (fchmod(fd, status.st_mode & 07777) != 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
    const FileError error = ErrorAbout(path, Tr("cannot create a file beside it"));
    close(fd);
    unlink(temporary_.c_str());
    throw error;
  }
}

Replacement::~Replacement() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void Replacement::Commit() {
  const bool written = std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!written || !closed) throw ErrorAbout(target_, Tr("cannot write"));
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw ErrorAbout(target_, Tr("cannot replace"));
  temporary_.clear();
}

void WriteText(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

}  // namespace cli
