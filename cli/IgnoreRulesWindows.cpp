#include "cli/Walk.h"

namespace cli {

// libgit2 has no mingw-w64 build in Debian: on Windows the walk honours no ignore files, only
// .lookalike.toml's excludes.
std::unique_ptr<IgnoreRules> IgnoreRules::ForFolder(const std::string&) { return nullptr; }

}  // namespace cli
