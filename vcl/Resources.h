#pragma once

// Data compiled into the executable by name (see vcl_add_resources in CMake).

#include <string>

namespace vcl {

// The bytes of the named resource; throws EReadError when there is none.
std::string ReadResource(const std::string& name);

}  // namespace vcl
