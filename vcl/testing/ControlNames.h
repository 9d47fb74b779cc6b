#pragma once

// Tests find a control as an accessibility tool does: by the names the toolkit knows it by, the
// control's own within its form's.

#include <string>

#include "vcl/Controls.h"

namespace vcl::testing {

struct ControlNames {
  std::string form;     // the control's own for a form, or one without a parent
  std::string control;  // empty for a form
};

// Throws, naming what is missing, for a control or form without a name: a test names the
// controls it makes.
ControlNames NamesOf(const TControl& control);

}  // namespace vcl::testing
