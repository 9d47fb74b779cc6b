#include "ui/Window.h"

int RunWindow(const char* file) { return RunLinkedWindow(file); }
