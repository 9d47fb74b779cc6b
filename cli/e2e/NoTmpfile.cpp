// Preloaded into the program by writes.sh, so that it runs as on a file system without unnamed
// temporary files (O_TMPFILE) and its named temporary files can be seen to go on a signal.

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

int OpenWithoutTmpfile(const char* real, int folder, const char* path, int flags, va_list rest) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const auto open = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, real));
  return open(folder, path, flags, va_arg(rest, int));
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int fd = OpenWithoutTmpfile("openat", folder, path, flags, rest);
  va_end(rest);
  return fd;
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int fd = OpenWithoutTmpfile("openat64", folder, path, flags, rest);
  va_end(rest);
  return fd;
}
