// Installs the release as a user would, silently, over an older one, and checks what Windows then
// shows: the files, the Start-menu shortcut, the uninstall entry, the folder on the user's PATH,
// "Open with" and the program's window; a rebuild of the same version in its place, and the
// older one refused; then uninstalls it and checks that nothing is left behind; then installs and
// uninstalls it once more through the installer's dialogs.
// Usage: package_test NEW.msi OLD.msi REBUILT.msi FILE... (REBUILT: NEW built again; the files
// the release installs, the program that the shortcut opens first). Exit code 0 when every
// check held.

#include <windows.h>
// After windows.h, which they need.
#include <msi.h>
#include <msidefs.h>
#include <msiquery.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shortcut's file name, the DisplayName of the uninstall entry and the ProductName of each
// program are all compared with this one string, so it has to match the package's letter for
// letter.
const std::wstring kProductName = L"Латиница в кириллице";
// The macro is a narrow literal; joining it to an empty wide one makes the whole wide.
// CheckCommandLine uses the same macro narrow, against the bytes a program prints.
const std::wstring kVersion = L"" LOOKALIKE_VERSION;
// Windows Installer expects the code in braces, which the macro does not include.
const std::wstring kUpgradeCode = L"{" LOOKALIKE_UPGRADE_CODE L"}";

// Counted by Check and turned into the exit code at the end of wmain.
int failures = 0;

std::string Utf8(const std::wstring& text) {
  // Three bytes for each UTF-16 unit is the most UTF-8 can need: a single unit takes up to three,
  // and a surrogate pair four for its two units. The string is then cut to the number of bytes
  // written.
  std::string bytes(text.size() * 3, '\0');
  bytes.resize(static_cast<std::size_t>(
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

// Prints and counts a failure but does not stop, so one run shows everything that is wrong and
// still reaches the uninstall.
void Check(bool condition, const char* what) {
  std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
  if (!condition) ++failures;
}

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  SHGetKnownFolderPath(id, 0, nullptr, &path);
  fs::path folder = path;
  // The shell allocates the string and leaves it to the caller to free, so it is freed only after
  // folder has taken its copy.
  CoTaskMemFree(path);
  return folder;
}

fs::path InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) / L"Programs" / L"Lookalike"; }

fs::path Shortcut() { return KnownFolder(FOLDERID_Programs) / (kProductName + L".lnk"); }

struct Finished {
  long code = -1;  // when it never ran
  std::string output;
};

// Runs a command line to its end, in FOLDER unless empty, catching its standard output and error.
Finished Run(std::wstring commandLine, const fs::path& folder = {}) {
  Finished finished;
  // Makes both pipe handles inheritable, which the child needs for its output. The read end is
  // then withdrawn, as only this process uses it.
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inheritable, 0)) return finished;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, which is why Run takes it by value and passes
  // its own buffer. Handle inheritance has to be on for the child to receive the pipe.
  const bool started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  // This process must give up its own write end before reading. The pipe reports its end only when
  // the last write handle is closed, so with this one open the loop below would wait forever.
  CloseHandle(write);
  char buffer[256];
  DWORD length = 0;
  // The output is drained before the wait for the process. The other way round, a child that
  // filled the pipe would block on writing while this process blocked on waiting.
  while (started && ReadFile(read, buffer, sizeof buffer, &length, nullptr) && length > 0) {
    finished.output.append(buffer, length);
  }
  CloseHandle(read);
  // The code is still -1 here, so a command that could not start cannot be taken for one that
  // returned 0.
  if (!started) return finished;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  finished.code = static_cast<long>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return finished;
}

// Installs or uninstalls without any window and returns the exit code of msiexec, where callers
// accept only 0. The package path is quoted because it may hold spaces.
long Msiexec(const wchar_t* action, const std::wstring& package) {
  return Run(L"msiexec.exe " + std::wstring(action) + L" \"" + package + L"\" /qn").code;
}

// The version of every installed release, through the upgrade code they share.
std::vector<std::wstring> InstalledVersions() {
  std::vector<std::wstring> versions;
  // A product code is 38 characters with its braces; one more is for the terminating null.
  wchar_t product[39];
  for (DWORD i = 0; MsiEnumRelatedProductsW(kUpgradeCode.c_str(), 0, i, product) == ERROR_SUCCESS;
       ++i) {
    wchar_t version[64] = {};
    // Counted in characters, and overwritten by the call with the length of the version, so it is
    // set anew for each product.
    DWORD size = 64;
    MsiGetProductInfoW(product, INSTALLPROPERTY_VERSIONSTRING, version, &size);
    versions.emplace_back(version);
  }
  return versions;
}

// Returns an empty string when the value is missing, is of another type or does not fit the
// buffer. The size is in bytes here, unlike the character counts of the enumeration calls.
// Variables such as %APPDATA% in an expandable string are left as written.
std::wstring RegistryString(HKEY key, const wchar_t* name) {
  wchar_t value[512] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                   value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

struct UninstallEntry {
  std::wstring version;
  std::wstring command;
};

// Where Settings and the Control Panel list installed programs, for the user and the machine.
std::vector<UninstallEntry> UninstallEntries() {
  std::vector<UninstallEntry> entries;
  // Both roots are searched so that an entry made for the whole machine would be counted too, and
  // break the check for exactly one entry or for none.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY list = nullptr;
    // Asks for the 64-bit view of the registry whichever way this test was built.
    if (RegOpenKeyExW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0,
                      KEY_READ | KEY_WOW64_64KEY, &list) != ERROR_SUCCESS) {
      continue;
    }
    wchar_t name[256];
    // RegEnumKeyExW replaces size with the length of the name it returned. It is reset on every
    // round, also after continue; otherwise a longer name after a short one would not fit and
    // would end the loop early.
    for (DWORD i = 0, size = 256;
         RegEnumKeyExW(list, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, size = 256) {
      HKEY entry = nullptr;
      if (RegOpenKeyExW(list, name, 0, KEY_READ, &entry) != ERROR_SUCCESS) continue;
      if (RegistryString(entry, L"DisplayName") == kProductName) {
        entries.push_back(
            {RegistryString(entry, L"DisplayVersion"), RegistryString(entry, L"UninstallString")});
      }
      RegCloseKey(entry);
    }
    RegCloseKey(list);
  }
  return entries;
}

// A key that cannot be opened for reading counts as absent.
bool RegistryKeyExists(HKEY root, const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// What Explorer's Properties shows of a program: its fixed version and its Russian strings.
struct VersionInfo {
  std::wstring version;
  std::wstring productName;
  std::wstring description;
  std::wstring copyright;
};

// A file without version data gives empty fields, which then fail the comparisons in CheckFiles.
VersionInfo ReadVersionInfo(const fs::path& file) {
  VersionInfo result;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return result;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    // Each 32-bit half packs two numbers. With 0x00010002 in the first and 0x00030000 in the
    // second this gives "1.2.3". The fourth number is dropped, so kVersion has to be in three
    // parts to match.
    result.version = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                     std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                     std::to_wstring(HIWORD(fixed->dwFileVersionLS));
  }
  auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    // Only the string table for this one language and code page is looked at; a program whose
    // strings are under another gives empty ones.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) {
      return std::wstring();
    }
    // Copied, because value points into data, which goes away when ReadVersionInfo returns.
    return std::wstring(value);
  };
  result.productName = text(L"ProductName");
  result.description = text(L"FileDescription");
  result.copyright = text(L"LegalCopyright");
  return result;
}

INT SummaryWordCount(const std::wstring& package) {
  MSIHANDLE summary = 0;
  INT words = 0;
  UINT type = 0;
  // Without a database handle the summary is opened from the path, and with 0 allowed updates it
  // is read-only. If that fails the result stays 0, a word count with no flag set.
  if (MsiGetSummaryInformationW(0, package.c_str(), 0, &summary) == ERROR_SUCCESS) {
    MsiSummaryInfoGetPropertyW(summary, PID_WORDCOUNT, &type, &words, nullptr, nullptr, nullptr);
    MsiCloseHandle(summary);
  }
  return words;
}

// The first field of the first row that a query of the package's tables finds, if any.
std::optional<std::wstring> FirstField(const std::wstring& package, const std::wstring& query) {
  MSIHANDLE database = 0;
  if (MsiOpenDatabaseW(package.c_str(), MSIDBOPEN_READONLY, &database) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  MSIHANDLE view = 0;
  MSIHANDLE record = 0;
  std::optional<std::wstring> field;
  if (MsiDatabaseOpenViewW(database, query.c_str(), &view) == ERROR_SUCCESS &&
      MsiViewExecute(view, 0) == ERROR_SUCCESS && MsiViewFetch(view, &record) == ERROR_SUCCESS) {
    wchar_t value[1024] = {};
    DWORD size = 1024;
    MsiRecordGetStringW(record, 1, value, &size);
    field = value;
  }
  if (record) MsiCloseHandle(record);
  if (view) MsiCloseHandle(view);
  MsiCloseHandle(database);
  return field;
}

std::optional<std::wstring> Property(const std::wstring& package, const std::wstring& name) {
  return FirstField(package, L"SELECT `Value` FROM `Property` WHERE `Property`='" + name + L"'");
}

bool HasProperty(const std::wstring& package, const std::wstring& name) {
  return Property(package, name).has_value();
}

// The product that the upgrade code leads to, when exactly one is installed.
std::wstring InstalledProductCode() {
  wchar_t product[39] = {};
  if (MsiEnumRelatedProductsW(kUpgradeCode.c_str(), 0, 0, product) != ERROR_SUCCESS) return {};
  return product;
}

// The package's own word that it needs no administrator rights, and no machine-wide install.
bool AsksForNoAdministrator(const std::wstring& package) {
  // A flag within the word count, so it is tested as a bit: a count of 10 contains it (8 + 2), a
  // count of 2 does not.
  constexpr INT kNoElevation = 8;
  // HasProperty is false for a package it cannot open as well, which alone would look like a good
  // answer. The word count is then 0 too, so the result is still false.
  return (SummaryWordCount(package) & kNoElevation) && !HasProperty(package, L"ALLUSERS");
}

struct LinkTarget {
  fs::path program;
  fs::path folder;
  fs::path icon;
};

// Needs COM initialised on the calling thread, which wmain does first. The link is loaded through
// its IPersistFile interface, and the getters of the same object then answer from it. Whatever
// step fails, the paths not yet read stay empty and the checks on them fail.
LinkTarget ReadShortcut(const fs::path& link) {
  LinkTarget target;
  IShellLinkW* shellLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&shellLink)))) {
    return target;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(IID_PPV_ARGS(&file)))) {
    if (SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
      // One buffer serves all three calls, since each assignment to target copies it before the
      // next call writes over it.
      wchar_t path[MAX_PATH] = {};
      shellLink->GetPath(path, MAX_PATH, nullptr, 0);
      target.program = path;
      shellLink->GetWorkingDirectory(path, MAX_PATH);
      target.folder = path;
      int index = 0;
      shellLink->GetIconLocation(path, MAX_PATH, &index);
      target.icon = path;
    }
    file->Release();
  }
  shellLink->Release();
  return target;
}

// Compares by spelling only, without touching the disk: "C:\A\..\B\x.exe" equals "c:\b\X.EXE", but
// a short 8.3 name does not equal its long form.
bool SamePath(const fs::path& a, const fs::path& b) {
  return Lower(a.lexically_normal().wstring()) == Lower(b.lexically_normal().wstring());
}

// The folders of the user's own PATH, as a new console is given them.
std::vector<fs::path> UserPath() {
  std::wstring value(32767, L'\0');
  DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, L"Environment", L"PATH",
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value.data(),
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  value.resize(size / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  std::vector<fs::path> folders;
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t end = std::min(value.find(L';', start), value.size());
    if (end > start) folders.emplace_back(value.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::size_t TimesOnPath(const fs::path& folder) {
  const std::vector<fs::path> folders = UserPath();
  return static_cast<std::size_t>(
      std::count_if(folders.begin(), folders.end(),
                    [&](const fs::path& entry) { return SamePath(entry / L"", folder / L""); }));
}

// Carries the wanted process into the EnumWindows callback and the window back out. The callback
// must be a plain function pointer, so its lambda cannot capture anything.
struct WindowSearch {
  DWORD process;
  HWND found;
};

HWND VisibleWindowOf(DWORD process) {
  WindowSearch search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<WindowSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // TRUE goes on to the next window, FALSE stops at the first match. Hidden windows are
        // passed over, because a program may own some that a user never sees.
        if (owner != wanted.process || !IsWindowVisible(window)) return TRUE;
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Looks up to 300 times, 100 ms apart, so it gives up after about 30 seconds.
HWND WaitForWindow(DWORD process) {
  for (int i = 0; i < 300; ++i) {
    if (HWND window = VisibleWindowOf(process)) return window;
    Sleep(100);
  }
  return nullptr;
}

// Starts program with arguments in folder, lets `look` see its first visible window (null when
// none shows), and closes that as a user would. The exit code; none when it did not end.
std::optional<DWORD> RunWithWindow(const fs::path& program, const std::wstring& arguments,
                                   const fs::path& folder, const std::function<void(HWND)>& look) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    look(nullptr);
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  HWND window = WaitForWindow(process.dwProcessId);
  look(window);
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  if (!ended) TerminateProcess(process.hProcess, 1);
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hProcess);
  return ended ? std::optional<DWORD>(code) : std::nullopt;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

// The texts of a window's controls, one after another.
std::wstring ControlTexts(HWND window) {
  std::wstring texts;
  EnumChildWindows(
      window,
      [](HWND control, LPARAM data) -> BOOL {
        *reinterpret_cast<std::wstring*>(data) += TextOf(control) + L"\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Starts what the shortcut names, in the folder it names, and closes the window as a user would.
void CheckStarts(const LinkTarget& link) {
  bool shown = false;
  const std::optional<DWORD> code = RunWithWindow(link.program, L"", link.folder, [&](HWND window) {
    RECT bounds{};
    shown = window && GetWindowRect(window, &bounds) && bounds.right - bounds.left > 200 &&
            bounds.bottom - bounds.top > 200;
  });
  Check(shown, "the installed program shows its window");
  Check(code == 0u, "closing the window ends it cleanly");
}

// The types "Open with" offers the program for, as the installer lists them.
std::vector<std::wstring> OpenWithTypes() {
  std::vector<std::wstring> types;
  const std::wstring list = LOOKALIKE_OPEN_WITH_TYPES;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = std::min(list.find(L' ', at), list.size());
    types.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return types;
}

std::wstring ApplicationKey(const fs::path& program) {
  return L"Software\\Classes\\Applications\\" + program.filename().wstring();
}

std::wstring OpenWithListKey(const std::wstring& type, const fs::path& program) {
  return L"Software\\Classes\\" + type + L"\\OpenWithList\\" + program.filename().wstring();
}

std::wstring DefaultValueOf(HKEY root, const std::wstring& path, const wchar_t* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  const std::wstring value = RegistryString(key, name);
  RegCloseKey(key);
  return value;
}

// "Open with" lists the program for each type it reads, under its Russian name, and takes over
// no type's default program. Returns the arguments it gives the program for a file.
std::wstring CheckOpenWith(const fs::path& program) {
  bool listed = true;
  bool noDefaultTaken = true;
  for (const std::wstring& type : OpenWithTypes()) {
    listed = listed && RegistryKeyExists(HKEY_CURRENT_USER, OpenWithListKey(type, program).c_str());
    noDefaultTaken =
        noDefaultTaken && DefaultValueOf(HKEY_CURRENT_USER, L"Software\\Classes\\" + type).empty();
  }
  Check(listed, "\"Open with\" lists the program for each type it reads");
  Check(noDefaultTaken, "and takes over no type's default program");
  Check(DefaultValueOf(HKEY_CURRENT_USER, ApplicationKey(program), L"FriendlyAppName") ==
            kProductName,
        "\"Open with\" names the program as the Start menu does");
  const std::wstring command =
      DefaultValueOf(HKEY_CURRENT_USER, ApplicationKey(program) + L"\\shell\\open\\command");
  std::printf("  open with: %s\n", Utf8(command).c_str());
  const std::size_t programEnd = command.find(L"\" ");
  const bool runsProgram = command.starts_with(L"\"") && programEnd != std::wstring::npos &&
                           SamePath(command.substr(1, programEnd - 1), program);
  const std::wstring arguments =
      programEnd == std::wstring::npos ? L"" : command.substr(programEnd + 2);
  Check(runsProgram && arguments == L"\"%1\"",
        "\"Open with\" runs the installed program with the file");
  return arguments;
}

// What "Open with" and a drop on the icon run: the window, with the file in place of the %1
// of the arguments.
void CheckOpensFile(const fs::path& program, std::wstring arguments) {
  const fs::path folder = fs::temp_directory_path() / L"lookalike-open-with";
  fs::create_directories(folder);
  const fs::path path = folder / L"очерк.txt";
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (file != nullptr) {
    std::fputs("Мой кoт\r\n", file);
    std::fclose(file);
  }
  const std::size_t fileAt = arguments.find(L"%1");
  if (fileAt != std::wstring::npos) arguments.replace(fileAt, 2, path.wstring());
  std::wstring title;
  const std::optional<DWORD> code =
      RunWithWindow(program, arguments, folder, [&](HWND window) { title = TextOf(window); });
  std::printf("  title: %s\n", Utf8(title).c_str());
  Check(title == L"очерк.txt — frmMain", "the window program given a file opens it");
  Check(code == 0u, "and ends cleanly when closed");
  fs::remove_all(folder);
  // The window keeps the files its user opened in a list of the user's own, which an uninstall
  // leaves, as it leaves the user's documents: this test's use of the program made it.
  const fs::path recent = KnownFolder(FOLDERID_RoamingAppData) / L"Lookalike";
  Check(fs::is_regular_file(recent / L"recent-files"), "and remembers it among the recent files");
  fs::remove_all(recent);
}

// The window program has no console to write to: given a command, it says where to run it.
void CheckCommandNeedsConsole(const fs::path& program) {
  std::wstring texts;
  const std::optional<DWORD> code =
      RunWithWindow(program, L"check README.txt", program.parent_path(),
                    [&](HWND window) { texts = TextOf(window) + L"\n" + ControlTexts(window); });
  std::printf("  said: %s\n", Utf8(texts).c_str());
  Check(texts.find(L"lookalike.com") != std::wstring::npos &&
            texts.find(L"в консоли") != std::wstring::npos,
        "the window program given a command says to use lookalike in a console");
  Check(code == 2u, "and ends with exit code 2 once that is read");
}

// Matches any part of the name, ignoring case, so "Lookalike.lnk" and "lookalike-data" both count.
bool NameIsOurs(const fs::path& path) {
  const std::wstring name = Lower(path.filename().wstring());
  return name.find(L"lookalike") != std::wstring::npos ||
         name.find(Lower(kProductName)) != std::wstring::npos;
}

// Files or folders named after the program where an install puts them: the user's programs, the
// Start menu, Windows Installer's own store, and a vendor's folder in the profile. Only these:
// under Wine some profile folders lead into the Linux home.
std::vector<fs::path> Traces() {
  const fs::path local = KnownFolder(FOLDERID_LocalAppData);
  const fs::path roaming = KnownFolder(FOLDERID_RoamingAppData);
  std::vector<fs::path> traces;
  for (const fs::path& folder :
       {local, roaming, local / L"Programs", KnownFolder(FOLDERID_Programs),
        roaming / L"Microsoft" / L"Installer"}) {
    // With an error code a folder that does not exist yields an empty listing instead of an
    // exception. Only direct children are looked at, which is why nested places are listed as
    // folders of their own.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; it != end; it.increment(error)) {
      if (NameIsOurs(it->path())) traces.push_back(it->path());
    }
  }
  return traces;
}

// Compared as written, so a name given on the command line with ".EXE" would not count as a
// program.
bool IsProgram(const fs::path& file) {
  return file.extension() == L".exe" || file.extension() == L".com";
}

void CheckFiles(const std::vector<std::wstring>& files) {
  // Each flag gathers the answer over all files, so the report has three lines however many files
  // there are.
  bool allThere = true;
  bool versioned = true;
  bool described = true;
  for (const auto& file : files) {
    const fs::path path = InstallFolder() / file;
    allThere = allThere && fs::is_regular_file(path);
    // Other files only have to exist; version data is expected of programs alone.
    if (!IsProgram(path)) continue;
    const VersionInfo info = ReadVersionInfo(path);
    versioned = versioned && info.version == kVersion;
    described = described && info.productName == kProductName && !info.description.empty() &&
                info.copyright.find(L"©") == 0;
  }
  Check(allThere, "every file is in %LOCALAPPDATA%\\Programs\\Lookalike");
  Check(versioned, "every program carries the release's version");
  Check(described, "and its name, description and copyright");
}

// cmd.exe tries .com before .exe: the name alone finds the console program.
void CheckCommandLine(const std::vector<std::wstring>& files) {
  // Starts as false, so a list without any .com file fails the check instead of passing for lack
  // of anything to run.
  bool answers = false;
  for (const auto& file : files) {
    const fs::path path(file);
    if (path.extension() != L".com") continue;
    // For "tool.com" this runs "tool --version" in the install folder, which cmd.exe searches
    // first. The output has to begin with the name and version; more may follow.
    answers = Run(L"cmd.exe /c " + path.stem().wstring() + L" --version", InstallFolder())
                  .output.find("lookalike " LOOKALIKE_VERSION) == 0;
    // Stops at the first program that fails, as the next one would overwrite its answer.
    if (!answers) break;
  }
  Check(answers, "the command line, by its name alone in cmd.exe, answers");
}

void CheckUninstallEntry() {
  const std::vector<UninstallEntry> entries = UninstallEntries();
  // Printed before the check, so that a failing run shows which entries were there.
  for (const auto& entry : entries) {
    std::printf("  uninstall entry: %s, %s\n", Utf8(entry.version).c_str(),
                Utf8(entry.command).c_str());
  }
  Check(entries.size() == 1 && entries.front().version == kVersion &&
            !entries.front().command.empty(),
        "one uninstall entry, of the new version");
}

void CheckInstalled(const std::vector<std::wstring>& files) {
  Check(InstalledVersions() == std::vector<std::wstring>{kVersion},
        "the older release was upgraded in place: only the new one is installed");
  CheckFiles(files);
  CheckCommandLine(files);
  CheckUninstallEntry();
  Check(TimesOnPath(InstallFolder()) == 1, "the install folder is on the user's PATH, once");
  const LinkTarget link = ReadShortcut(Shortcut());
  Check(SamePath(link.program, InstallFolder() / files.front()),
        "the Start-menu shortcut opens the installed program");
  Check(!link.icon.empty() && fs::is_regular_file(link.icon), "the shortcut has the icon");
  CheckStarts(link);
  CheckOpensFile(link.program, CheckOpenWith(link.program));
  CheckCommandNeedsConsole(link.program);
}

void CheckNothingLeft(const fs::path& program) {
  Check(InstalledVersions().empty(), "no release is registered as installed");
  bool openWithLeft = RegistryKeyExists(HKEY_CURRENT_USER, ApplicationKey(program).c_str());
  for (const std::wstring& type : OpenWithTypes()) {
    openWithLeft = openWithLeft ||
                   RegistryKeyExists(HKEY_CURRENT_USER, OpenWithListKey(type, program).c_str());
  }
  Check(!openWithLeft, "\"Open with\" no longer lists the program");
  Check(UninstallEntries().empty(), "no uninstall entry is left");
  Check(!fs::exists(InstallFolder()), "the install folder is gone");
  Check(!fs::exists(Shortcut()), "the shortcut is gone");
  Check(!RegistryKeyExists(HKEY_CURRENT_USER, L"Software\\Lookalike"),
        "no registry key of the program is left");
  const std::vector<fs::path> traces = Traces();
  for (const auto& trace : traces) std::printf("  left: %s\n", Utf8(trace.wstring()).c_str());
  Check(traces.empty(), "no file or folder named after the program is left");
}

// A visible window of the process whose controls say text, once one does.
HWND WaitForWindowSaying(DWORD process, const std::wstring& text) {
  for (int i = 0; i < 300; ++i) {
    HWND window = VisibleWindowOf(process);
    if (window && ControlTexts(window).find(text) != std::wstring::npos) return window;
    Sleep(100);
  }
  return nullptr;
}

// Presses the button of the dialog that reads caption, as a click would.
bool Press(HWND dialog, const std::wstring& caption) {
  struct Search {
    const std::wstring& caption;
    HWND found;
  } search{caption, nullptr};
  EnumChildWindows(
      dialog,
      [](HWND control, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        if (TextOf(control) != wanted.caption) return TRUE;
        wanted.found = control;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found && PostMessageW(search.found, BM_CLICK, 0, 0);
}

// Runs msiexec with its own dialogs, as a double click on the package does, and answers each
// dialog that says what is expected with the button named; the exit code, or none when a
// dialog did not come.
struct Answer {
  std::wstring says;
  std::wstring button;
};

std::optional<DWORD> MsiexecWithDialogs(const wchar_t* action, const std::wstring& package,
                                        const std::vector<Answer>& answers) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"msiexec.exe " + std::wstring(action) + L" \"" + package + L"\"";
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  bool answered = true;
  for (const Answer& answer : answers) {
    HWND dialog = WaitForWindowSaying(process.dwProcessId, answer.says);
    std::printf("  a dialog saying \"%s\": %s\n", Utf8(answer.says).c_str(),
                dialog ? "shown" : "none");
    answered = answered && dialog && Press(dialog, answer.button);
    if (!answered) break;
  }
  if (!answered) TerminateProcess(process.hProcess, 1);
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return answered && ended ? std::optional<DWORD>(code) : std::nullopt;
}

// Installed and uninstalled by hand: the installer says, in Russian, what it will put where,
// then that it is done, and after an uninstall that the program is gone.
void CheckInstallsWithDialogs(const std::wstring& package) {
  Check(MsiexecWithDialogs(L"/i", package,
                           {{L"будет установлена", L"Установить"},
                            {L"Готово: «" + kProductName + L"» установлена", L"Закрыть"}}) == 0u,
        "an install by hand says what it installs where, and then that it is done");
  Check(InstalledVersions() == std::vector<std::wstring>{kVersion}, "and installs the release");
  Check(MsiexecWithDialogs(L"/x", package,
                           {{L"Готово: «" + kProductName + L"» удалена", L"Закрыть"}}) == 0u,
        "an uninstall by hand says that the program is gone");
  Check(InstalledVersions().empty(), "and uninstalls it");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fputs("usage: package_test NEW.msi OLD.msi REBUILT.msi FILE...\n", stderr);
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring newPackage = fs::absolute(argv[1]).wstring();
  const std::wstring oldPackage = fs::absolute(argv[2]).wstring();
  const std::wstring rebuiltPackage = fs::absolute(argv[3]).wstring();
  const std::vector<std::wstring> files(argv + 4, argv + argc);

  Check(InstalledVersions().empty(), "nothing is installed before the test");
  Check(AsksForNoAdministrator(newPackage), "the package installs per user, without elevation");

  Check(Msiexec(L"/i", oldPackage) == 0, "the older release installs silently");
  Check(InstalledVersions().size() == 1, "the older release is installed");
  Check(Msiexec(L"/i", newPackage) == 0, "the new release installs silently over it");
  CheckInstalled(files);

  const std::wstring installedCode = InstalledProductCode();
  Check(Msiexec(L"/i", rebuiltPackage) == 0, "a rebuild of the same version installs over it");
  Check(InstalledVersions() == std::vector<std::wstring>{kVersion} &&
            InstalledProductCode() == Property(rebuiltPackage, L"ProductCode") &&
            InstalledProductCode() != installedCode,
        "the rebuild replaced the release: one is installed, the rebuild");
  CheckUninstallEntry();
  CheckFiles(files);
  Check(TimesOnPath(InstallFolder()) == 1, "the install folder is on the user's PATH, once");

  Check(Msiexec(L"/i", oldPackage) != 0, "the older release is refused over the new one");
  Check(InstalledVersions() == std::vector<std::wstring>{kVersion}, "the new one stays");
  Check(FirstField(oldPackage,
                   L"SELECT `Description` FROM `LaunchCondition` WHERE "
                   L"`Condition`='NOT WIX_DOWNGRADE_DETECTED'")
            .value_or(L"")
            .starts_with(L"Уже установлена более новая версия [ProductName]."),
        "the refusal says why, in Russian");

  Check(Msiexec(L"/x", rebuiltPackage) == 0, "the release uninstalls silently");
  CheckNothingLeft(files.front());
  Check(TimesOnPath(InstallFolder()) == 0, "the install folder is no longer on the user's PATH");
  CheckInstallsWithDialogs(newPackage);
  CheckNothingLeft(files.front());
  CoUninitialize();
  return failures == 0 ? 0 : 1;
}
