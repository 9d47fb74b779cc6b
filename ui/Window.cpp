/*
 * Starts the toolkit, creates the main form and hands it the file before Run shows it.
 */
#include "ui/Window.h"

#include "ui/FMain.h"

int RunLinkedWindow(const char* file) {
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmMain);
  if (file != nullptr) frmMain->FileToOpen = std::filesystem::u8path(file);
  vcl::Application->Run();
  return 0;
}
