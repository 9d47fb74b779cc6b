#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/FileErrors.h"
#include "cli/Files.h"
#include "cli/Messages.h"

namespace cli {
namespace {

std::wstring Wide(std::string_view utf8) {
  // Empty text is turned away first, here and in Utf8, since the system calls treat a length of 0
  // as an error. The first call measures, the second fills.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

// The last error in the words of the C library's like it, in the language in use; the system's
// own words, on one line, for the others.
std::string LastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ErrnoText(ENOENT);
    case ERROR_ACCESS_DENIED:
      return ErrnoText(EACCES);
    case ERROR_DIRECTORY:
      return ErrnoText(EISDIR);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrnoText(ENOSPC);
    case ERROR_FILENAME_EXCED_RANGE:
      return ErrnoText(ENAMETOOLONG);
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrnoText(EMFILE);
    case ERROR_WRITE_PROTECT:
      return ErrnoText(EROFS);
    default:
      break;
  }
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text != nullptr ? text : L"";
  LocalFree(text);
  while (!message.empty() &&
         (message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.')) {
    message.pop_back();
  }
  return Utf8(message);
}

FileError ErrorAbout(const std::string& path, std::string_view doing) {
  return FileError(path + ": " + std::string(doing) + ": " + LastError());
}

// ReplaceFileW takes full paths only.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  if (full.empty()) throw ErrorAbout(path, Tr("cannot open"));
  return full;
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The folder part of a pattern, as typed, to put before each name found.
std::wstring_view FolderOf(std::wstring_view pattern) {
  const std::size_t slash = pattern.find_last_of(L"\\/");
  if (slash != std::wstring_view::npos) return pattern.substr(0, slash + 1);
  if (pattern.size() >= 2 && pattern[1] == L':') return pattern.substr(0, 2);
  return {};
}

// The names a pattern of `*` and `?` matches, in order, hidden ones and `.` and `..` left out,
// as a shell gives them; empty when it matches none.
std::vector<std::wstring> Matches(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L".." && (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0) {
      names.emplace_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

// cmd.exe hands `*.md` over as it is: console programs expand it themselves. An option is
// never expanded (its value may be a word with `?`), nor a pattern that matches nothing, which
// then names itself in the error.
void AppendExpanded(const std::wstring& argument, std::vector<std::string>& args) {
  const bool pattern = argument.find_first_of(L"*?") != std::wstring::npos;
  const std::vector<std::wstring> names =
      pattern && argument[0] != L'-' ? Matches(argument) : std::vector<std::wstring>{};
  if (names.empty()) {
    args.push_back(Utf8(argument));
    return;
  }
  const std::wstring_view folder = FolderOf(argument);
  for (const std::wstring& name : names) args.push_back(Utf8(std::wstring(folder) + name));
}

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    if (i == 0) {
      args.push_back(Utf8(wide[i]));
    } else if (std::wstring_view(wide[i]) == L"/?") {
      args.push_back("--help");
    } else {
      AppendExpanded(wide[i], args);
    }
  }
  LocalFree(wide);
  return args;
}

// stderr as well: a report redirected to a file ends its lines as stdout does.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::FILE* OpenToRead(const std::string& path) {
  const std::wstring wide = Wide(path);
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Windows refuses a folder as it refuses a file of another user's: say which it is.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      SetLastError(ERROR_DIRECTORY);
      throw ErrorAbout(path, Tr("cannot read"));
    }
    throw ErrorAbout(path, Tr("cannot open"));
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "rb");
  if (file == nullptr) {
    CloseHandle(handle);
    throw FileError(path + ": " + std::string(Tr("cannot open")));
  }
  return file;
}

bool IsRegularFile(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return GetFileType(handle) == FILE_TYPE_DISK;
}

void FailWritesPastSizeLimit() {}

void WriteBytes(std::FILE* stream, std::string_view bytes, const std::string& name) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
    throw FileError(name + ": " + std::string(Tr("cannot write")) + ": " + ErrnoText(errno));
  }
}

void Flush(std::FILE* stream, const std::string& name) {
  if (std::fflush(stream) != 0)
    throw FileError(name + ": " + std::string(Tr("cannot write")) + ": " + ErrnoText(errno));
  if (std::ferror(stream)) throw FileError(name + ": " + std::string(Tr("cannot write")));
}

struct Replacement::State {
  std::string path;
  std::wstring wide;
  std::wstring temporaryName;
  FileHandle original{nullptr, &std::fclose};
  BY_HANDLE_FILE_INFORMATION opened{};  // the original as it was opened
  FileHandle temporary{nullptr, &std::fclose};
  bool deletedOnClose = false;

  ~State() {
    if (temporary && !deletedOnClose) {
      temporary.reset();
      DeleteFileW(temporaryName.c_str());
    }
  }

  // Shared only for reading: no other program writes the file while it is read.
  void OpenOriginal() {
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw ErrorAbout(path, Tr("cannot open"));
    original = AsStream(handle, _O_RDONLY, "rb");
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &opened) ||
        (opened.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw NotARegularFile(path, Tr("it is not a regular file"));
    }
    if ((opened.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      throw FileError(Filled(Tr("{}: the file is read-only; it is not rewritten"), {path}));
    }
    if (opened.nNumberOfLinks > 1) {
      throw OtherHardLinks(path, opened.nNumberOfLinks - 1);
    }
  }

  // Deleted when closed until it is committed, so that even a killed process leaves nothing
  // behind. A short name, whatever the original's.
  void CreateTemporary() {
    const std::size_t slash = wide.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : wide.substr(0, slash + 1);
    for (unsigned attempt = 0; !temporary; ++attempt) {
      temporaryName = folder + L".lookalike-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(attempt);
      const HANDLE handle = CreateFileW(temporaryName.c_str(), GENERIC_WRITE | DELETE | WRITE_DAC,
                                        0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS && attempt < 100) continue;
        throw ErrorAbout(path, Tr("cannot create a file beside it"));
      }
      deletedOnClose = DeleteOnClose(handle, true);
      temporary = AsStream(handle, _O_WRONLY, "wb");
    }
  }

  bool OriginalUnchanged() const {
    const HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION now{};
    const bool read = GetFileInformationByHandle(handle, &now);
    CloseHandle(handle);
    return read && now.dwVolumeSerialNumber == opened.dwVolumeSerialNumber &&
           now.nFileIndexHigh == opened.nFileIndexHigh &&
           now.nFileIndexLow == opened.nFileIndexLow && now.nFileSizeHigh == opened.nFileSizeHigh &&
           now.nFileSizeLow == opened.nFileSizeLow &&
           CompareFileTime(&now.ftLastWriteTime, &opened.ftLastWriteTime) == 0;
  }

  // What ReplaceFileW merges from the original on Windows, given beforehand for Wine, which
  // only renames: the attributes (hidden, archive and so on), and the creation time, which
  // Wine cannot keep. The ACL is left to ReplaceFileW: Wine's ACL of a file is made from its
  // Unix mode, and does not make the same mode again.
  void CopyAttributes(HANDLE to) const {
    FILE_BASIC_INFO basic{};
    basic.CreationTime.LowPart = opened.ftCreationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(opened.ftCreationTime.dwHighDateTime);
    basic.FileAttributes = opened.dwFileAttributes;
    if (!SetFileInformationByHandle(to, FileBasicInfo, &basic, sizeof basic)) {
      throw ErrorAbout(path, Tr("cannot give it the attributes"));
    }
  }

  static bool DeleteOnClose(HANDLE handle, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                      sizeof disposition);
  }

  FileHandle AsStream(HANDLE handle, int flags, const char* mode) const {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    FileHandle stream(fd < 0 ? nullptr : _fdopen(fd, mode), &std::fclose);
    if (!stream) {
      if (fd < 0)
        CloseHandle(handle);
      else
        _close(fd);
      throw FileError(path + ": " + std::string(Tr("cannot open")));
    }
    return stream;
  }
};

Replacement::Replacement(const std::string& path) : state_(std::make_unique<State>()) {
  state_->path = path;
  state_->wide = FullPath(path);
  state_->OpenOriginal();
  state_->CreateTemporary();
}

Replacement::~Replacement() = default;

std::FILE* Replacement::Original() { return state_->original.get(); }

std::FILE* Replacement::Stream() { return state_->temporary.get(); }

void Replacement::Write(std::string_view bytes) { WriteBytes(Stream(), bytes, state_->path); }

// ReplaceFileW gives the new file the original's attributes, ACL, streams and creation time.
void Replacement::Commit() {
  State& s = *state_;
  Flush(s.temporary.get(), s.path);
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(s.temporary.get())));
  if (!FlushFileBuffers(handle)) throw ErrorAbout(s.path, Tr("cannot write"));
  s.CopyAttributes(handle);
  if (s.deletedOnClose && !State::DeleteOnClose(handle, false)) {
    throw ErrorAbout(s.path, Tr("cannot write"));
  }
  s.deletedOnClose = false;
  if (std::fclose(s.temporary.release()) != 0) {
    DeleteFileW(s.temporaryName.c_str());
    throw FileError(s.path + ": " + std::string(Tr("cannot write")));
  }
  s.original.reset();
  try {
    CheckUnchanged();
  } catch (const FileError&) {
    DeleteFileW(s.temporaryName.c_str());
    throw;
  }
  if (!ReplaceFileW(s.wide.c_str(), s.temporaryName.c_str(), nullptr, 0, nullptr, nullptr)) {
    const FileError error = ErrorAbout(s.path, Tr("cannot replace"));
    DeleteFileW(s.temporaryName.c_str());
    throw error;
  }
}

void Replacement::CheckUnchanged() const {
  if (!state_->OriginalUnchanged()) throw ChangedMeanwhile(state_->path);
}

bool IsConsole(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode);
}

// A console shows characters, not bytes: the text goes to it as UTF-16, in slices that older
// consoles take whole, none cutting a surrogate pair.
void WriteText(std::FILE* stream, std::string_view utf8) {
  if (!IsConsole(stream)) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    return;
  }
  std::fflush(stream);
  const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  const std::wstring wide = Wide(utf8);
  constexpr std::size_t kSlice = 8192;
  for (std::size_t start = 0; start < wide.size();) {
    std::size_t end = std::min(wide.size(), start + kSlice);
    if (end < wide.size() && IS_HIGH_SURROGATE(wide[end - 1])) --end;
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + start, static_cast<DWORD>(end - start), &written,
                       nullptr)) {
      return;
    }
    start = end;
  }
}

namespace {

// What is typed up to Ctrl+Z (then Enter), or until the console has no more.
std::wstring TypedUntilCtrlZ(HANDLE console) {
  std::wstring typed;
  wchar_t buffer[4096];
  DWORD read = 0;
  while (ReadConsoleW(console, buffer, std::size(buffer), &read, nullptr) && read > 0) {
    const std::wstring_view chunk(buffer, read);
    const std::size_t end = chunk.find(L'\x1A');
    typed.append(chunk.substr(0, end));
    if (end != std::wstring_view::npos) break;
  }
  return typed;
}

// A file in the temporary folder that goes when it is closed, open to write and read.
std::FILE* TemporaryFile() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
  std::wstring name(MAX_PATH, L'\0');
  if (folder.empty() || GetTempFileNameW(folder.c_str(), L"lka", 0, name.data()) == 0) {
    throw ErrorAbout("-", Tr("cannot open"));
  }
  const HANDLE handle =
      CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw ErrorAbout("-", Tr("cannot open"));
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "w+b");
  if (file == nullptr) {
    if (fd < 0)
      CloseHandle(handle);
    else
      _close(fd);
    throw FileError("-: " + std::string(Tr("cannot open")));
  }
  return file;
}

// The commands read bytes; a console's characters are given them as UTF-8 from a file.
std::FILE* ConsoleInputOrStdin() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return stdin;
  const std::string typed = Utf8(TypedUntilCtrlZ(input));
  std::FILE* file = TemporaryFile();
  WriteBytes(file, typed, "-");
  std::rewind(file);
  return file;
}

}  // namespace

std::FILE* StandardInput() {
  static std::FILE* const input = ConsoleInputOrStdin();
  return input;
}

}  // namespace cli
