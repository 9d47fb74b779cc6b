#include <cstdio>
#include <cstring>

#include "ui/FMain.h"

namespace {

const char kUsage[] = "Usage: lookalike [--help | --version]\n";

// The tool takes no arguments; these two answer what a user of any command expects.
int AnswerArguments(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    std::puts("Finds Latin letters hidden in Russian text: a window to paste text into.");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("lookalike " LOOKALIKE_VERSION);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return AnswerArguments(argc, argv);
  vcl::Application->Initialize();
  vcl::Application->CreateForm(frmMain);
  vcl::Application->Run();
  return 0;
}
