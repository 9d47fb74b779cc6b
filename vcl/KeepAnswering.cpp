#include "vcl/KeepAnswering.h"

#include "vcl/Native.h"

namespace vcl {

void KeepAnswering() { native::KeepAnswering(); }

}  // namespace vcl
