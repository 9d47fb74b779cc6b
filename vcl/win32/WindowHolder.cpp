/*
 * Ties a native window to the C++ object behind it, using window properties and a subclass
 * procedure, so that each can be reached from the other. Attach makes the tie, Detach undoes it,
 * and the window's own destruction clears the stored handle. The font and scaling walks start from
 * a bare HWND and use the property to find the object.
 */
#include "vcl/win32/WindowHolder.h"

#include <utility>

#include "vcl/Text.h"

namespace vcl::win32 {
namespace {

constexpr const wchar_t* kHolderProperty = L"vcl.holder";

}  // namespace

// Every control's window, whatever its class, tells its holder when it is gone.
LRESULT CALLBACK WindowHolder::ForgetWhenDestroyed(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &ForgetWhenDestroyed, 0);
    reinterpret_cast<WindowHolder*>(data)->Forget();
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void WindowHolder::Attach(HWND handle) {
  if (handle_ != nullptr) {
    // Otherwise the old window's destruction would later clear handle_, which by then names the
    // new window.
    RemoveWindowSubclass(handle_, &ForgetWhenDestroyed, 0);
    RemovePropW(handle_, kNameProperty);
  }
  handle_ = handle;
  SetPropW(handle, kHolderProperty, this);
  SetPropW(handle, kNameProperty, name_.data());
  SetWindowSubclass(handle, &ForgetWhenDestroyed, 0, reinterpret_cast<DWORD_PTR>(this));
}

HWND WindowHolder::Detach() {
  if (handle_ == nullptr) return nullptr;
  RemoveWindowSubclass(handle_, &ForgetWhenDestroyed, 0);
  RemovePropW(handle_, kHolderProperty);
  RemovePropW(handle_, kNameProperty);
  return std::exchange(handle_, nullptr);
}

void WindowHolder::SetWindowName(const std::string& name) {
  name_ = ToWide(FromUtf8(name));
  // The property holds a bare pointer to the characters of name_, which the assignment may have
  // moved, so it is set again.
  if (handle_ != nullptr) SetPropW(handle_, kNameProperty, name_.data());
}

WindowHolder* HolderOf(HWND handle) {
  return static_cast<WindowHolder*>(GetPropW(handle, kHolderProperty));
}

HWND CurrentWindow(HWND window) {
  const WindowHolder* holder = HolderOf(window);
  // After Attach(A) and then Attach(B), A still leads to the holder and gives B; once the holder
  // has no window, A gives itself.
  return holder != nullptr && holder->Handle() != nullptr ? holder->Handle() : window;
}

void ForgetHolder(HWND handle) { RemovePropW(handle, kHolderProperty); }

HFONT FontShown(HWND control) {
  for (HWND window = control; window != nullptr; window = GetParent(window)) {
    const WindowHolder* holder = HolderOf(window);
    if (holder != nullptr && holder->ownFont != nullptr) return holder->ownFont;
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void ApplyFonts(HWND control) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontShown(control)), TRUE);
  for (HWND child = GetWindow(control, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const WindowHolder* holder = HolderOf(child);
    // A child with its own font is skipped with everything inside it, since the font inherited
    // there does not come from above.
    if (holder != nullptr && holder->ownFont == nullptr) ApplyFonts(child);
  }
}

void RescaleAll(HWND control) {
  if (WindowHolder* holder = HolderOf(control)) holder->Rescale();
  // Unlike ApplyFonts, this walk also goes down through windows that have no holder.
  for (HWND child = GetWindow(control, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    RescaleAll(child);
}

}  // namespace vcl::win32
