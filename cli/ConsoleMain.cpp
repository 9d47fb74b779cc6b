// lookalike.com: the command line on Windows, beside the window's lookalike.exe. cmd.exe and
// PowerShell find it first for `lookalike`, wait for it, and see its exit code and output, which
// a program built for the window gets neither of. Without arguments it opens the window.

#include <windows.h>

#include <string>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "cli/Messages.h"

namespace {

int OpenWindow() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.replace(path.size() - 4, 4, L".exe");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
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

}  // namespace

int main(int argc, char** argv) {
  cli::UseLanguage(cli::UserLanguage());
  if (argc < 2) return OpenWindow();
  return cli::Run(cli::Utf8Arguments(argc, argv));
}
