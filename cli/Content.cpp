#include "cli/Content.h"

#include <algorithm>
#include <array>
#include <span>

#include "cli/Encoding.h"

namespace cli {
namespace {

using namespace std::string_view_literals;

// Signatures at the start of files that are never text: images, programs and compressed
// streams. The PE's is the DOS stub every linker writes; bzip2's is followed by a block size
// and a block's magic number, checked apart.
constexpr std::array kSignatures = {
    "\x89PNG\r\n\x1A\n"sv,  // PNG
    "\xFF\xD8\xFF"sv,       // JPEG
    "GIF87a"sv,             // GIF
    "GIF89a"sv,             // GIF
    "\x7F"
    "ELF"sv,       // ELF
    "MZ\x90\0"sv,  // PE
    "\x1F\x8B"sv,  // gzip
    "\xFD"
    "7zXZ\0"sv,              // xz
    "\x28\xB5\x2F\xFD"sv,    // zstd
    "7z\xBC\xAF\x27\x1C"sv,  // 7z
};

bool IsBzip2(std::string_view bytes) {
  return bytes.size() >= 10 && bytes.starts_with("BZh") && bytes[3] >= '1' && bytes[3] <= '9' &&
         (bytes.substr(4, 6) == "\x31\x41\x59\x26\x53\x59"sv ||
          bytes.substr(4, 6) == "\x17\x72\x45\x38\x50\x90"sv);
}

constexpr std::array kContainers = {
    "%PDF-"sv,       // PDF
    "PK\x03\x04"sv,  // ZIP
    "PK\x05\x06"sv,  // an empty ZIP
};

bool StartsWithAny(std::string_view bytes, std::span<const std::string_view> signatures) {
  return std::any_of(signatures.begin(), signatures.end(),
                     [bytes](std::string_view signature) { return bytes.starts_with(signature); });
}

// UTF-16 text holds NUL bytes; so may a PDF or a ZIP, which may be documents.
bool MayHoldNul(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv) ||
         Encoding::Utf16ByItsZeros(bytes) || LooksLikeContainer(bytes);
}

}  // namespace

bool LooksBinary(std::string_view firstBytes) {
  if (StartsWithAny(firstBytes, kSignatures) || IsBzip2(firstBytes)) return true;
  return !MayHoldNul(firstBytes) &&
         firstBytes.substr(0, kBytesToTellBinary).find('\0') != std::string_view::npos;
}

bool LooksLikeContainer(std::string_view firstBytes) {
  return StartsWithAny(firstBytes, kContainers);
}

}  // namespace cli
