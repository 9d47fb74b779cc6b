/*
 * Records each error box through an answerer that refers to this object, so the destructor removes
 * it.
 */
#include "vcl/testing/ErrorBoxes.h"

#include "vcl/ErrorBox.h"

namespace vcl::testing {

ErrorBoxes::ErrorBoxes() {
  SetErrorBoxAnswerer(
      [this](const String& title, const String& message) { shown_.emplace_back(title, message); });
}

ErrorBoxes::~ErrorBoxes() { SetErrorBoxAnswerer(nullptr); }

}  // namespace vcl::testing
