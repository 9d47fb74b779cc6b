#include "ui/Window.h"

#include "ui/FMain.h"

int RunLinkedWindow() {
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmMain);
  vcl::Application->Run();
  return 0;
}
