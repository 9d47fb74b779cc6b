#include "ui/Window.h"

// What the program looks up by name when it loads the window: see WindowLoader.cpp.
extern "C" [[gnu::visibility("default")]] int LookalikeRunWindow(const char* file) {
  return RunLinkedWindow(file);
}
