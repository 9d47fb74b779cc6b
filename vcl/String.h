#pragma once

#include <string>

namespace vcl {

// Text as the editor holds it: UTF-16 code units, line breaks as CR LF.
using String = std::u16string;

}  // namespace vcl
