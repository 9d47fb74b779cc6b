#include "cli/Commands.h"
#include "cli/Files.h"
#include "ui/Window.h"

// With arguments the tool works on the command line; without, it opens its window.
int main(int argc, char** argv) {
  if (argc > 1) return cli::Run(cli::Utf8Arguments(argc, argv));
  return RunWindow();
}
