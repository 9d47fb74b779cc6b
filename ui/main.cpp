#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Files.h"
#include "ui/Window.h"

// With arguments the tool works on the command line; without, it opens its window, and with
// the name of a file alone (as a file manager's "Open with" gives it), the window with that
// file.
int main(int argc, char** argv) {
  const std::vector<std::string> args = cli::Utf8Arguments(argc, argv);
  if (args.size() == 2 && cli::NamesFileToOpen(args[1])) return RunWindow(args[1].c_str());
  if (args.size() > 1) return RunCommandLine(args);
  return RunWindow(nullptr);
}
