#include "cli/Utf8Prefix.h"

// Where Highway is not built (the Windows build), the byte-by-byte check does it all.
std::size_t cli::ValidUtf8Prefix(std::string_view) { return 0; }
