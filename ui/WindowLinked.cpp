#include "ui/Window.h"

int RunWindow() { return RunLinkedWindow(); }
