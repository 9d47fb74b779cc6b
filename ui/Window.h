#pragma once

#include <string>
#include <vector>

// Opens the main window, with the file when one is named (UTF-8, or null for none), and runs
// the application until the window is closed; the program's exit code. Where the window lives
// in a module of its own, this loads it first (WindowLoader.cpp); on Windows the window is
// linked in (WindowLinked.cpp).
int RunWindow(const char* file);

// The same in the code that holds the window and its toolkit: what RunWindow comes to. A name
// of its own, so that the module's call never lands on the loader's RunWindow, even where the
// program exports its symbols.
int RunLinkedWindow(const char* file);

// A command given to the program (args[0] is its name): run, where the program is also the
// console's; on Windows, whose window program has no console to write to, a message box says to
// use lookalike in a console, which runs lookalike.com. The exit code.
int RunCommandLine(const std::vector<std::string>& args);
