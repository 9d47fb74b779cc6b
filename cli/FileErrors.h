#pragma once

// The refusals of a file rewritten in place that every system words alike.

#include <cstddef>
#include <string>

#include "cli/Files.h"

namespace cli {

FileError ChangedMeanwhile(const std::string& path);
FileError OtherHardLinks(const std::string& path, std::size_t others);
FileError NotARegularFile(const std::string& path, std::string_view kind);

}  // namespace cli
