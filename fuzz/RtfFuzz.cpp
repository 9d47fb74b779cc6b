// The RTF reader and writer on any bytes, made to start as RTF does so that most inputs go in.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/MarkupFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.starts_with("{\\rtf")) bytes.insert(0, "{\\rtf1 ");
  fuzz::CheckDocument(documents::Format::Rtf, bytes, fuzz::PickOf(data, size));
  return 0;
}
