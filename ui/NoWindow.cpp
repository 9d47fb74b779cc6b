// A build without the toolkit, for machines that only check files: the program has no window
// to open, and says so instead of failing to load one.

#include "cli/Commands.h"
#include "ui/Window.h"

int RunWindow(const char*) { return cli::RunWithoutWindow(); }

int RunCommandLine(const std::vector<std::string>& args) { return cli::Run(args); }
