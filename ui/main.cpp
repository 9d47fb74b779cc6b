#include "ui/FMain.h"

int main() {
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmMain);
  vcl::Application->Run();
  return 0;
}
