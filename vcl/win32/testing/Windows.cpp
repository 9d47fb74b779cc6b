/*
 * Finds a control's window by two searches sharing one callback: the calling thread's top-level
 * windows for the form, then that form's descendants for the control.
 */
#include "vcl/win32/testing/Windows.h"

#include <stdexcept>

#include "vcl/Text.h"
#include "vcl/testing/ControlNames.h"

namespace vcl::testing {
namespace {

using win32::FromWide;
using win32::ToWide;

struct WindowSearch {
  std::wstring name;
  HWND found = nullptr;
};

// Returning TRUE passes over windows without a matching name; FALSE stops at the first match, so
// later duplicates are never seen.
BOOL CALLBACK Named(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  const auto* name = static_cast<const wchar_t*>(GetPropW(window, win32::kNameProperty));
  if (name == nullptr || search.name != name) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

HWND WindowOf(const TControl& control) {
  const ControlNames names = NamesOf(control);
  WindowSearch form{ToWide(FromUtf8(names.form))};
  // A match makes the enumeration itself return FALSE, so `found` tells the outcome instead.
  EnumThreadWindows(GetCurrentThreadId(), &Named, reinterpret_cast<LPARAM>(&form));
  if (form.found == nullptr) throw std::logic_error("no window named " + names.form);
  if (names.control.empty()) return form.found;
  WindowSearch child{ToWide(FromUtf8(names.control))};
  // This also descends into nested children, so the control need not sit directly on the form.
  EnumChildWindows(form.found, &Named, reinterpret_cast<LPARAM>(&child));
  if (child.found == nullptr) throw std::logic_error("no window named " + names.control);
  return child.found;
}

}  // namespace vcl::testing
