#pragma once

// The calls that the toolkit-neutral part of the layer makes into the toolkit's side of a
// control. A backend defines TControl::Native and these functions.

#include "vcl/Controls.h"

namespace vcl::native {

void SetGeometry(TControl::Native& control, const TBounds& bounds);
void SetParent(TControl::Native& control, TControl::Native* parent);
// A null font gives the control its parent's font again.
void SetFont(TControl::Native& control, const TFont* font);
void SetHint(TControl::Native& control, const String& hint);
void SetTabChain(const std::vector<TControl::Native*>& chain);

}  // namespace vcl::native
