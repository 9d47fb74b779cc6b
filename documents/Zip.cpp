#include "documents/Zip.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "documents/Document.h"

namespace documents {
namespace {

// A part larger than this is refused rather than inflated: a few kilobytes of ZIP can claim
// gigabytes.
constexpr zip_uint64_t kMaxEntrySize = zip_uint64_t{1} << 30;

// libzip's own words for the error follow the part's name, if any, in the detail.
[[noreturn]] void ZipFailure(const char* message, zip_error_t* error,
                             const std::string& part = {}) {
  const std::string detail = (part.empty() ? "" : part + ": ") + zip_error_strerror(error);
  zip_error_fini(error);
  throw DocumentError(message, detail);
}

zip_t* Open(std::string_view bytes, int flags) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) ZipFailure("the ZIP archive cannot be read", &error);
  zip_t* archive = zip_open_from_source(source, flags, &error);
  if (!archive) {
    zip_source_free(source);
    ZipFailure("this is no ZIP archive, or it is damaged", &error);
  }
  return archive;
}

struct Discard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

}  // namespace

bool LooksLikeZip(std::string_view bytes) { return bytes.substr(0, 4) == "PK\x03\x04"; }

ZipArchive::ZipArchive(std::string_view bytes) : bytes_(bytes), archive_(Open(bytes, ZIP_RDONLY)) {}

ZipArchive::~ZipArchive() { zip_discard(archive_); }

std::optional<std::size_t> ZipArchive::Find(std::string_view name) const {
  zip_int64_t index = zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

std::vector<std::string> ZipArchive::Names() const {
  std::vector<std::string> names;
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    names.emplace_back(name ? name : "");
  }
  return names;
}

std::string ZipArchive::Content(std::size_t index) const {
  zip_stat_t stat;
  if (zip_stat_index(archive_, index, 0, &stat) != 0) {
    ZipFailure("a part of the ZIP archive cannot be read", zip_get_error(archive_));
  }
  std::string name = stat.valid & ZIP_STAT_NAME ? stat.name : "?";
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) ZipFailure("a part of the ZIP archive cannot be read", zip_get_error(archive_), name);
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> open(file, zip_fclose);
  // Read as it comes rather than by the size the entry claims, which may be a lie; libzip checks
  // the CRC at the end.
  std::string content;
  // Room for what the entry says it holds, as far as deflate could make it of what is stored.
  if (stat.valid & ZIP_STAT_SIZE && stat.valid & ZIP_STAT_COMP_SIZE) {
    content.reserve(std::min({stat.size, stat.comp_size * 1032 + 1024, kMaxEntrySize}));
  }
  char buffer[1 << 16];
  zip_int64_t read;
  while ((read = zip_fread(file, buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<std::size_t>(read));
    if (content.size() > kMaxEntrySize) {
      throw DocumentError("a part of the ZIP archive is too large (over 1 GB)", name);
    }
  }
  if (read < 0) ZipFailure("a part of the ZIP archive is damaged", zip_file_get_error(file), name);
  return content;
}

std::string ZipArchive::Replaced(const std::map<std::size_t, std::string>& contents) const {
  // libzip writes the new archive into the buffer source it was opened from; the source is
  // kept past zip_close to read it back. It is given a copy of its own, which it frees as it
  // writes: libzip 1.7 frees the buffer a writable source was made from even when told not to.
  zip_error_t error;
  zip_error_init(&error);
  void* copy = std::malloc(std::max<std::size_t>(bytes_.size(), 1));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, bytes_.data(), bytes_.size());
  zip_source_t* source = zip_source_buffer_create(copy, bytes_.size(), 1, &error);
  if (!source) {
    std::free(copy);
    ZipFailure("the ZIP archive cannot be written", &error);
  }
  zip_t* archive = zip_open_from_source(source, 0, &error);
  if (!archive) {
    zip_source_free(source);
    ZipFailure("the ZIP archive cannot be written", &error);
  }
  zip_source_keep(source);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> kept(source, zip_source_free);
  {
    std::unique_ptr<zip_t, Discard> open(archive);
    for (const auto& [index, content] : contents) {
      zip_stat_t stat;
      zip_stat_index(archive, index, 0, &stat);
      zip_source_t* replacement = zip_source_buffer(archive, content.data(), content.size(), 0);
      if (!replacement || zip_file_replace(archive, index, replacement, 0) != 0) {
        if (replacement) zip_source_free(replacement);
        ZipFailure("a part of the ZIP archive cannot be replaced", zip_get_error(archive));
      }
      zip_set_file_compression(archive, index, stat.comp_method, 0);
      zip_file_set_mtime(archive, index, stat.mtime, 0);
    }
    if (zip_close(archive) != 0)
      ZipFailure("the ZIP archive cannot be written", zip_get_error(archive));
    open.release();
  }
  std::string written;
  if (zip_source_open(source) != 0)
    ZipFailure("the written ZIP archive cannot be read", zip_source_error(source));
  char buffer[1 << 16];
  zip_int64_t read;
  while ((read = zip_source_read(source, buffer, sizeof buffer)) > 0) {
    written.append(buffer, static_cast<std::size_t>(read));
  }
  zip_source_close(source);
  if (read < 0) ZipFailure("the written ZIP archive cannot be read", zip_source_error(source));
  return written;
}

}  // namespace documents
