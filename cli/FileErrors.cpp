/*
 * Builds the errors that tell why a file is not rewritten, returning them for the caller to throw
 * or report; the values given to Filled stand in the order of the message's {} places.
 */
#include "cli/FileErrors.h"

#include "cli/Messages.h"

namespace cli {

FileError ChangedMeanwhile(const std::string& path) {
  return FileError(Filled(Tr("{}: another program changed the file while it was being fixed; it "
                             "is left as that program left it"),
                          {path}));
}

FileError OtherHardLinks(const std::string& path, std::size_t others) {
  return FileError(Filled(Tr("{}: the file has other hard links ({}), which a new file in its "
                             "place would split from it; it is not rewritten"),
                          {path, std::to_string(others)}));
}

// kind lands in mid-sentence, after the path.
FileError NotARegularFile(const std::string& path, std::string_view kind) {
  return FileError(
      Filled(Tr("{}: {}, and only a regular file is rewritten in place"), {path, kind}));
}

}  // namespace cli
