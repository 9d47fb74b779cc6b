/*
 * Walks from a control up through its parents to the topmost one and returns both names, the
 * control's left empty when it is itself the form.
 */
#include "vcl/testing/ControlNames.h"

#include <stdexcept>

namespace vcl::testing {

ControlNames NamesOf(const TControl& control) {
  const TControl* form = &control;
  while (form->Parent() != nullptr) form = form->Parent();
  if (form->Name().empty() || control.Name().empty()) {
    throw std::logic_error("a test finds controls by name: name the control " + control.Name() +
                           " and its form " + form->Name());
  }
  return {form->Name(), form == &control ? std::string() : control.Name()};
}

}  // namespace vcl::testing
