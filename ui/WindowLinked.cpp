/*
 * Opens the linked-in window directly; a command is not run here but answered with a message box
 * and exit code 2.
 */
#include "ui/Window.h"
#include "vcl/Dialogs.h"

int RunWindow(const char* file) { return RunLinkedWindow(file); }

int RunCommandLine(const std::vector<std::string>&) {
  vcl::ShowMessage(u"lookalike",
                   u"lookalike.exe — это окно программы. Команды (check, fix и другие) "
                   u"выполняет lookalike в консоли, cmd или PowerShell: там он запускает "
                   u"lookalike.com.");
  return 2;
}
