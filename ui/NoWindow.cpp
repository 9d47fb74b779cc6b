// A build without the toolkit, for machines that only check files: the program has no window
// to open, and says so instead of failing to load one.

#include <cstdio>

#include "ui/Window.h"

int RunWindow() {
  std::fputs(
      "lookalike: эта сборка — только командная строка, окна в ней нет.\n"
      "Подробности: lookalike --help\n",
      stderr);
  return 2;
}
