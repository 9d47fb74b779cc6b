#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>

#include "cli/FileErrors.h"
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

// The temporary files that have a name, for the signal handlers to remove: a few slots, each
// free, being filled, or holding a folder and a name in it. A handler touches them only with
// what it may call.
namespace named_temporaries {

constexpr std::size_t kNameSize = 24;
constexpr std::size_t kNone = SIZE_MAX;
constexpr int kFree = -1;
constexpr int kFilling = -2;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

struct Slot {
  std::atomic<int> folder{kFree};
  std::array<char, kNameSize> name{};
};
std::array<Slot, 8> slots;

// The slot that now holds the name; kNone when all are taken, and the name is then removed only
// on the way out, not by a signal.
std::size_t Hold(int folder, const char* name) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    if (!slots[i].folder.compare_exchange_strong(expected, kFilling)) continue;
    std::strncpy(slots[i].name.data(), name, kNameSize - 1);
    slots[i].folder.store(folder);
    return i;
  }
  return kNone;
}

void Release(std::size_t slot) {
  if (slot != kNone) slots[slot].folder.store(kFree);
}

// Async-signal-safe.
void RemoveAll() {
  for (Slot& slot : slots) {
    const int folder = slot.folder.load();
    if (folder >= 0) unlinkat(folder, slot.name.data(), 0);
  }
}

}  // namespace named_temporaries

extern "C" void RemoveTemporariesAndDie(int signal) {
  named_temporaries::RemoveAll();
  // The handler was reset on entry: the signal, raised again, ends the program as it would have.
  raise(signal);
}

void RemoveTemporariesOnSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction current {};
      sigaction(signal, nullptr, &current);
      if (current.sa_handler == SIG_IGN) continue;  // as nohup leaves SIGHUP
      struct sigaction action {};
      action.sa_handler = RemoveTemporariesAndDie;
      action.sa_flags = static_cast<int>(SA_RESETHAND);
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    }
  });
}

// A short name in the folder that no file has, given to a file by `make`, which returns
// whether it could (false with errno EEXIST for a name taken). The name stays short whatever
// the original's, so that a name of the longest length the system allows can be replaced.
template <class Make>
std::string FreeName(const std::string& path, Make make) {
  static std::minstd_rand random(static_cast<unsigned>(getpid()) ^ std::random_device()());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".lookalike-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    if (make(name.c_str())) return name;
    if (errno != EEXIST) break;
  }
  throw ErrorAbout(path, Tr("cannot create a file beside it"));
}

bool Unchanged(const struct stat& was, const struct stat& is) {
  return was.st_dev == is.st_dev && was.st_ino == is.st_ino && was.st_size == is.st_size &&
         was.st_mtim.tv_sec == is.st_mtim.tv_sec && was.st_mtim.tv_nsec == is.st_mtim.tv_nsec &&
         was.st_ctim.tv_sec == is.st_ctim.tv_sec && was.st_ctim.tv_nsec == is.st_ctim.tv_nsec;
}

std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return Tr("it is a folder");
  if (S_ISFIFO(mode)) return Tr("it is a pipe (FIFO)");
  if (S_ISSOCK(mode)) return Tr("it is a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Tr("it is a device");
  return Tr("it is not a regular file");
}

// The owner and group where the process may give them: root may give any, a user only a group
// of theirs. Then the mode, which a change of owner may have cut.
void CopyOwnerAndMode(const struct stat& from, int to, const std::string& path) {
  if (fchown(to, from.st_uid, from.st_gid) != 0 &&
      fchown(to, static_cast<uid_t>(-1), from.st_gid) != 0 && errno != EPERM) {
    throw ErrorAbout(path, Tr("cannot give it the owner"));
  }
  if (fchmod(to, from.st_mode & 07777) != 0)
    throw ErrorAbout(path, Tr("cannot give it the permissions"));
}

// Asks `read` for a list or value of unknown length until it fits; none when it fails.
template <class Read>
std::optional<std::string> ReadGrowing(Read read) {
  std::string bytes;
  while (true) {
    const ssize_t length = read(nullptr, 0);
    if (length < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length));
    const ssize_t got = read(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

// Every extended attribute, the POSIX ACLs among them (system.posix_acl_access). One that cannot
// be read, or that the new file cannot take, stops the replacement: it would be lost. A file
// system without them has none to copy.
void CopyExtendedAttributes(int from, int to, const std::string& path) {
  const std::string names = ReadGrowing([from](char* list, std::size_t size) {
                              return flistxattr(from, list, size);
                            }).value_or("");
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    const auto valueOf = [name](int fd) {
      return ReadGrowing(
          [fd, name](char* value, std::size_t size) { return fgetxattr(fd, name, value, size); });
    };
    const std::optional<std::string> value = valueOf(from);
    if (value && fsetxattr(to, name, value->data(), value->size(), 0) == 0) continue;
    const int error = errno;
    if (value && valueOf(to) == value) continue;  // given to every new file here, as SELinux does
    errno = error;
    throw ErrorAbout(path, Filled(Tr("cannot give it the attribute {}"), {name}));
  }
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

void FailWritesPastSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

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

void WriteBytes(std::FILE* stream, std::string_view bytes, const std::string& name) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    throw ErrorAbout(name, Tr("cannot write"));
  }
}

void Flush(std::FILE* stream, const std::string& name) {
  if (std::fflush(stream) != 0) throw ErrorAbout(name, Tr("cannot write"));
  if (std::ferror(stream)) throw FileError(name + ": " + std::string(Tr("cannot write")));
}

struct Replacement::State {
  std::string path;  // as the command line names it
  std::string name;  // in its folder, through symbolic links
  int folder = -1;
  FileHandle original{nullptr, &std::fclose};
  struct stat opened {};  // the original as it was opened
  FileHandle temporary{nullptr, &std::fclose};
  std::string temporaryName;  // none while it has none
  std::size_t slot = named_temporaries::kNone;

  ~State() {
    if (!temporaryName.empty()) unlinkat(folder, temporaryName.c_str(), 0);
    named_temporaries::Release(slot);
    if (folder >= 0) close(folder);
  }

  void OpenFolder() {
    const std::string resolved = Resolved(path);
    const std::size_t slash = resolved.rfind('/');
    name = resolved.substr(slash + 1);
    const std::string folderPath = slash == 0 ? "/" : resolved.substr(0, slash);
    folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) throw ErrorAbout(path, Tr("cannot open the folder"));
  }

  // Without waiting: a FIFO would wait for a writer before it could be told from a file.
  void OpenOriginal() {
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw ErrorAbout(path, Tr("cannot open"));
    original.reset(fdopen(fd, "rb"));
    if (!original) {
      close(fd);
      throw ErrorAbout(path, Tr("cannot open"));
    }
    if (fstat(fd, &opened) != 0) throw ErrorAbout(path, Tr("cannot open"));
    if (!S_ISREG(opened.st_mode)) {
      throw NotARegularFile(path, KindOf(opened.st_mode));
    }
    if (opened.st_nlink > 1) {
      throw OtherHardLinks(path, opened.st_nlink - 1);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }

  // Unnamed where the file system allows it; else under a name that signals remove.
  void CreateTemporary() {
    int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      throw ErrorAbout(path, Tr("cannot create a file beside it"));
    }
    if (fd < 0) {
      Name([this, &fd](const char* candidate) {
        fd = openat(folder, candidate, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        return fd >= 0;
      });
    }
    temporary.reset(fdopen(fd, "wb"));
    if (!temporary) {
      close(fd);
      throw ErrorAbout(path, Tr("cannot create a file beside it"));
    }
  }

  void Name(const auto& make) {
    temporaryName = FreeName(path, make);
    slot = named_temporaries::Hold(folder, temporaryName.c_str());
  }

  // An unnamed file takes a name now, to be renamed over the original: a file cannot replace
  // another without one.
  void GiveName() {
    if (!temporaryName.empty()) return;
    const int fd = fileno(temporary.get());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    Name([this, fd, &self](const char* candidate) {
      if (linkat(AT_FDCWD, self.c_str(), folder, candidate, AT_SYMLINK_FOLLOW) == 0) return true;
      // Without /proc, only a process that may read any folder can link an open file.
      return errno == ENOENT && linkat(fd, "", folder, candidate, AT_EMPTY_PATH) == 0;
    });
  }

  bool OriginalUnchanged() const {
    struct stat now {};
    return fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && Unchanged(opened, now);
  }
};

Replacement::Replacement(const std::string& path) : state_(std::make_unique<State>()) {
  RemoveTemporariesOnSignals();
  state_->path = path;
  state_->OpenFolder();
  state_->OpenOriginal();
  state_->CreateTemporary();
}

Replacement::~Replacement() = default;

std::FILE* Replacement::Original() { return state_->original.get(); }

std::FILE* Replacement::Stream() { return state_->temporary.get(); }

void Replacement::Write(std::string_view bytes) { WriteBytes(Stream(), bytes, state_->path); }

void Replacement::Commit() {
  State& s = *state_;
  const int fd = fileno(s.temporary.get());
  Flush(s.temporary.get(), s.path);
  if (fsync(fd) != 0) throw ErrorAbout(s.path, Tr("cannot write"));
  CopyOwnerAndMode(s.opened, fd, s.path);
  CopyExtendedAttributes(fileno(s.original.get()), fd, s.path);
  s.GiveName();
  if (std::fclose(s.temporary.release()) != 0) throw ErrorAbout(s.path, Tr("cannot write"));
  CheckUnchanged();
  if (renameat(s.folder, s.temporaryName.c_str(), s.folder, s.name.c_str()) != 0) {
    throw ErrorAbout(s.path, Tr("cannot replace"));
  }
  s.temporaryName.clear();
}

void Replacement::CheckUnchanged() const {
  if (!state_->OriginalUnchanged()) throw ChangedMeanwhile(state_->path);
}

void WriteText(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool IsConsole(std::FILE*) { return false; }

std::FILE* StandardInput() { return stdin; }

}  // namespace cli
