#pragma once

// A regular file's bytes mapped into memory, so that a long file is read where it lies instead
// of being copied chunk by chunk. One implementation per system.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace cli {

class MappedFile {
 public:
  // None for a file that cannot be mapped (not a regular file, empty, or on a file system that
  // maps none), which is then read as a stream; the mapping does not move the file's position.
  static std::unique_ptr<MappedFile> Of(std::FILE* file);
  virtual ~MappedFile() = default;

  virtual std::string_view Bytes() const = 0;
  // The bytes from `begin` to `end` are done with, for now: their pages leave the program's
  // memory, and are read again from the system's cache if they are looked at again.
  virtual void Release(std::size_t begin, std::size_t end) = 0;
  // Whether another program cut the file short while it was mapped: what it no longer holds
  // read as zero bytes instead of ending the program.
  virtual bool Cut() const = 0;
};

}  // namespace cli
