// The window and its toolkit live in a module of their own, loaded only when the window opens,
// so that the command line starts without loading the toolkit's libraries: some 35 ms of every
// run, which a script checking files one at a time pays again for each.

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "cli/Commands.h"
#include "ui/Window.h"

namespace {

// The folder of the running program, whatever the folder it was started from.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return ".";
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

// Beside the program in a build folder; where it is installed, in the folder of the program's
// private libraries.
void* LoadWindowModule() {
  const std::string folder = ProgramFolder();
  for (const std::string& where : {folder, folder + "/" LOOKALIKE_WINDOW_INSTALLED_FOLDER}) {
    if (void* module = dlopen((where + "/" LOOKALIKE_WINDOW_MODULE).c_str(), RTLD_NOW)) {
      return module;
    }
  }
  return nullptr;
}

}  // namespace

int RunWindow(const char* file) {
  void* module = LoadWindowModule();
  const auto run = module
                       ? reinterpret_cast<int (*)(const char*)>(dlsym(module, "LookalikeRunWindow"))
                       : nullptr;
  if (!run) return cli::CannotOpenWindow(dlerror());
  return run(file);
}

int RunCommandLine(const std::vector<std::string>& args) { return cli::Run(args); }
