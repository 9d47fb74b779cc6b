// Keys, clicks and sizes, as a user gives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/MessageLoop.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl::testing {
namespace {

const std::map<std::string, UINT> kKeys = {
    {"Tab", VK_TAB},     {"Return", VK_RETURN}, {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
    {"Home", VK_HOME},   {"End", VK_END},       {"Left", VK_LEFT},      {"Right", VK_RIGHT},
    {"Space", VK_SPACE}, {"Escape", VK_ESCAPE},
};

const std::map<std::string, UINT> kModifiers = {
    {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT}, {"Alt", VK_MENU}};

// Zero means no such key, and PressKeys reports it. Letters and digits have their upper case ASCII
// code as key code, so "v" and "V" are the same key. "F5" gives VK_F1 + 5 - 1, while "F" alone is
// the letter, thanks to the length check.
UINT KeyCode(const std::string& name) {
  if (const auto found = kKeys.find(name); found != kKeys.end()) return found->second;
  if (name.size() > 1 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])) != 0)
    return VK_F1 + static_cast<UINT>(std::stoi(name.substr(1))) - 1;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])) != 0)
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
  return 0;
}

// The key goes through the loop as the keyboard's would, with the modifiers held.
void SendKey(HWND target, UINT key, const std::vector<UINT>& modifiers) {
  BYTE saved[256];
  GetKeyboardState(saved);
  BYTE held[256];
  std::copy(std::begin(saved), std::end(saved), held);
  // The high bit marks a key as down in the state that GetKeyState reads, so handlers see the
  // modifiers held although no message is sent for them.
  for (UINT modifier : modifiers) held[modifier] = 0x80;
  SetKeyboardState(held);
  // The scan code sits from bit 16 of the message's parameter; the 1 added below is the repeat
  // count.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  const bool alt = std::find(modifiers.begin(), modifiers.end(), VK_MENU) != modifiers.end();
  // With Alt held Windows sends the system variants of the key messages, so a plain WM_KEYDOWN
  // would not reach the same handlers.
  MSG down{target, alt ? UINT{WM_SYSKEYDOWN} : UINT{WM_KEYDOWN}, key, 1 | scan, 0, {}};
  Dispatch(down);
  ProcessMessages();
  // Bits 30 and 31 say that the key was down before and is now being released.
  MSG up{target, alt ? UINT{WM_SYSKEYUP} : UINT{WM_KEYUP}, key, 1 | scan | (LPARAM{3} << 30), 0,
         {}};
  Dispatch(up);
  ProcessMessages();
  // Comes after the loop has run, so that messages the key gave rise to still see the modifiers;
  // without it they would stay held for later keys.
  SetKeyboardState(saved);
}

}  // namespace

void Activate(TForm& form) {
  form.Show();
  HWND window = WindowOf(form);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  ProcessMessages();
  // Windows may refuse to bring a window to the foreground, so the outcome is checked. The failure
  // is recorded and the test goes on.
  if (GetForegroundWindow() != window) ADD_FAILURE() << "the window did not become active";
}

void Click(TButton& button) {
  SendMessageW(WindowOf(button), BM_CLICK, 0, 0);
  ProcessMessages();
}

// Sends characters without key presses, so key handlers and shortcuts are not tried; PressKeys
// does that. A character outside the basic plane goes as two messages, one for each half.
void Type(TWinControl& control, const String& text) {
  for (char16_t c : text) SendMessageW(WindowOf(control), WM_CHAR, c, 1);
  ProcessMessages();
}

// "Ctrl+Shift+F5" gives two modifiers and the key F5. An unknown modifier ends the loop, so
// "Meta+A" reaches KeyCode whole, gives 0 and fails the test without sending anything.
void PressKeys(TWinControl& control, const std::string& keys) {
  std::vector<UINT> modifiers;
  std::size_t from = 0;
  for (std::size_t plus = keys.find('+'); plus != std::string::npos; plus = keys.find('+', from)) {
    const auto found = kModifiers.find(keys.substr(from, plus - from));
    if (found == kModifiers.end()) break;
    modifiers.push_back(found->second);
    from = plus + 1;
  }
  const UINT key = KeyCode(keys.substr(from));
  if (key == 0) {
    ADD_FAILURE() << "not a key sequence: " << keys;
    return;
  }
  SendKey(WindowOf(control), key, modifiers);
}

void ResizeWindow(TForm& form, int clientWidth, int clientHeight) {
  HWND window = WindowOf(form);
  RECT frame{0, 0, win32::Scaled(window, clientWidth), win32::Scaled(window, clientHeight)};
  // Grows the client size to the whole window's. The left and top become negative: with a border
  // of 8, a width of 300 runs from -8 to 308, so the window is 316 wide.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                     GetMenu(window) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ProcessMessages();
}

}  // namespace vcl::testing
