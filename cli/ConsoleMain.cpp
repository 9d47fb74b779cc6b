// lookalike.com: the command line on Windows, beside the window's lookalike.exe. cmd.exe and
// PowerShell find it first for `lookalike`, wait for it, and see its exit code and output, which
// a program built for the window gets neither of. Without arguments it opens the window.

#include <windows.h>

#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Messages.h"

namespace {

// This program's path, however long; none when the system cannot give it.
std::optional<std::wstring> ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(2 * path.size());
  }
}

// lookalike.exe for lookalike.com; none for a path with no extension to exchange.
std::optional<std::wstring> WindowProgram() {
  std::optional<std::wstring> path = ProgramPath();
  if (!path) return std::nullopt;
  const std::size_t dot = path->find_last_of(L'.');
  const std::size_t slash = path->find_last_of(L"\\/");
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
    return std::nullopt;
  }
  return path->substr(0, dot) + L".exe";
}

int OpenWindow() {
  const std::optional<std::wstring> program = WindowProgram();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!program || !CreateProcessW(program->c_str(), nullptr, nullptr, nullptr, FALSE,
                                  DETACHED_PROCESS, nullptr, nullptr, &startup, &process)) {
    cli::WriteText(stderr,
                   std::string("lookalike: ") +
                       std::string(cli::Tr("cannot open the window: no lookalike.exe beside "
                                           "this program")) +
                       "\n");
    return 2;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

// Started from Explorer, this program has a console made for it alone, which would stay empty
// beside the window.
bool ConsoleIsOurOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  cli::UseLanguage(cli::UserLanguage());
  if (argc < 2) {
    if (ConsoleIsOurOwn()) FreeConsole();
    return OpenWindow();
  }
  return cli::Run(cli::Utf8Arguments(argc, argv));
}
