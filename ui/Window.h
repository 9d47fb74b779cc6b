#pragma once

// Opens the main window and runs the application until the window is closed; the program's
// exit code.
int RunWindow();
