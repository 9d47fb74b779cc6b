#pragma once

// A ZIP archive held in memory, read through libzip, and written back with some entries'
// contents replaced while every other entry is copied as it was stored.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace documents {

class ZipArchive {
 public:
  // bytes must outlive the archive. Throws DocumentError for what is no ZIP archive.
  explicit ZipArchive(std::string_view bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  std::optional<std::size_t> Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  // An entry's uncompressed content. Throws DocumentError.
  std::string Content(std::size_t index) const;
  // The archive with the contents of some entries replaced, each compressed by the method it
  // was, under the same name, time and place; every other entry keeps its compressed bytes.
  std::string Replaced(const std::map<std::size_t, std::string>& contents) const;

 private:
  std::string_view bytes_;
  zip* archive_;
};

// Whether bytes start as a ZIP archive does.
bool LooksLikeZip(std::string_view bytes);

}  // namespace documents
