#pragma once

// The tool on the command line: check, fix, to-latin, to-cyrillic and count over files or
// standard input.

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// args[0] is the program's name. Returns the exit code: 0, 1 when check found a word, 2 on an
// error.
int Run(const std::vector<std::string>& args);

// Whether a lone argument names a file for the window to open: an existing file, and neither a
// command nor an option.
bool NamesFileToOpen(const std::string& argument);

// What the program does without arguments where it was built without its window: says so, and
// where the commands are told. Returns 2.
int RunWithoutWindow();
// Says, in the user's language, that the window could not be opened, and why. Returns 2.
int CannotOpenWindow(std::string_view reason);

}  // namespace cli
