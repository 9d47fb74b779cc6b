#pragma once

// Whether a file's bytes are worth reading as text at all.

#include <cstddef>
#include <string_view>

namespace cli {

// How much of a file's start LooksBinary wants to see.
inline constexpr std::size_t kBytesToTellBinary = 8 << 10;

// Whether bytes that start a file (up to kBytesToTellBinary of them) say that it is neither text
// nor a document: a NUL byte but in UTF-16 with a byte order mark, or the signature of an image,
// a program or a compressed stream. A PDF or a ZIP (.docx, .odt and .epub are ZIPs) may be a
// document, so it is not called binary here.
bool LooksBinary(std::string_view firstBytes);
// Whether bytes that start a file are those of a PDF or a ZIP: a document, or an archive, but
// never text to be rewritten as text, as it would be under an encoding that reads every byte.
bool LooksLikeContainer(std::string_view firstBytes);

}  // namespace cli
