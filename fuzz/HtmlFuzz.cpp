// The HTML reader and writer on any bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/MarkupFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CheckDocument(documents::Format::Html, bytes, fuzz::PickOf(data, size));
  return 0;
}
