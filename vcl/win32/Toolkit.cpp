// The application's side on Win32: common controls, the message loop, error boxes, resources.

#include "vcl/Text.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::native {
namespace {

bool started = false;

// Tab and the arrow keys move the focus between the controls of the window that has it.
bool IsDialogKey(MSG& message) {
  // GetAncestor gives null for a message posted to the thread rather than to a window; such a
  // message is no dialog key and goes on to normal dispatch.
  HWND window = GetAncestor(message.hwnd, GA_ROOT);
  return window != nullptr && IsDialogMessageW(window, &message);
}

}  // namespace

void StartToolkit(const std::string&) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  started = true;
}

void RunLoop() {
  MSG message;
  // Zero is WM_QUIT and -1 a failed call: testing for more than zero ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // IsDialogMessageW has already handled the message when it returns true; dispatching it too
    // would make one key act twice.
    if (IsDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// This clears the flag and nothing more: RunLoop does not read it.
void StopToolkit() { started = false; }

bool ToolkitStarted() { return started; }

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // The length leaves out the terminator, so this cuts off the zeros the buffer was filled with.
  path.resize(length);
  return ToUtf8(win32::FromWide(path));
}

void Beep() { MessageBeep(MB_OK); }

void KeepAnswering() { win32::LongCommand::KeepAnswering(); }

void ShowErrorBox(const String& title, const String& message) {
  // The active window is disabled while the box is open; with none active the box has no owner.
  HWND owner = GetActiveWindow();
  MessageBoxW(owner, win32::ToWide(message).c_str(), win32::ToWide(title).c_str(),
              MB_OK | MB_ICONERROR);
}

bool FindResource(const std::string& name, std::string& bytes) {
  HMODULE module = GetModuleHandleW(nullptr);
  const std::wstring wide(name.begin(), name.end());
  HRSRC resource = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  const auto* data = static_cast<const char*>(LockResource(loaded));
  // The resource's memory belongs to the module and is not freed here; the caller gets a copy.
  bytes.assign(data, SizeofResource(module, resource));
  return true;
}

}  // namespace vcl::native
