#include "cli/MappedFile.h"

namespace cli {

// Windows reads every file as a stream.
std::unique_ptr<MappedFile> MappedFile::Of(std::FILE*) { return nullptr; }

}  // namespace cli
