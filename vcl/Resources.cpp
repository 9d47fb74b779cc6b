/*
 * Fetches a compiled-in resource's bytes by name, turning a failed lookup into an EReadError.
 */
#include "vcl/Resources.h"

#include "vcl/Native.h"
#include "vcl/Streaming.h"

namespace vcl {

std::string ReadResource(const std::string& name) {
  std::string bytes;
  if (!native::FindResource(name, bytes)) throw EReadError("no resource named " + name);
  return bytes;
}

}  // namespace vcl
