// Drives the real program from another process, as a user would: pastes, presses each button,
// reads the text and the count back, and counts red pixels on the screen; then closes it.
// Usage: driver PROGRAM.exe. Exit code 0 when every check held.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vcl/win32/testing/Pixels.h"

namespace {

int failures = 0;

void Check(bool condition, const char* what) {
  std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
  if (!condition) ++failures;
}

// The editor's text, and what it should be, as code points when they differ.
void CheckText(const std::wstring& shown, const std::wstring& expected, const char* what) {
  Check(shown == expected, what);
  if (shown == expected) return;
  for (const std::wstring* text : {&shown, &expected}) {
    std::printf(" ");
    for (wchar_t c : *text) std::printf(" %04X", static_cast<unsigned>(c));
    std::printf("\n");
  }
}

// By message: GetWindowText on another process's window reads only its caption.
std::wstring TextOf(HWND window) {
  const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct Controls {
  HWND editor = nullptr;
  HWND label = nullptr;
  std::vector<HWND> children;
};

HWND ChildWithText(const Controls& controls, const std::wstring& text) {
  for (HWND child : controls.children) {
    if (TextOf(child) == text) return child;
  }
  return nullptr;
}

Controls FindControls(HWND window) {
  Controls controls;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) {
        reinterpret_cast<Controls*>(found)->children.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  for (HWND child : controls.children) {
    if (lstrcmpiW(ClassOf(child).c_str(), L"RICHEDIT50W") == 0) controls.editor = child;
    if (TextOf(child).starts_with(L"Количество")) controls.label = child;
  }
  return controls;
}

template <class Condition>
bool WaitFor(Condition condition) {
  for (int i = 0; i < 200; ++i) {
    if (condition()) return true;
    Sleep(50);
  }
  return false;
}

void Paste(HWND editor, const std::wstring& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  SendMessageW(editor, WM_PASTE, 0, 0);
}

// The window's pixels as the screen shows them, counted where the test says.
int PixelsWhere(HWND window, const char* what, bool (*counts)(int red, int green, int blue)) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  Sleep(300);
  RECT area;
  GetWindowRect(window, &area);
  HDC screen = GetDC(nullptr);
  const std::vector<std::uint32_t> pixels = vcl::win32::PixelsOf(screen, area);
  ReleaseDC(nullptr, screen);
  int count = 0;
  for (const std::uint32_t pixel : pixels) {
    count += counts((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
  }
  std::printf("  %d %s pixels\n", count, what);
  return count;
}

int RedPixels(HWND window) {
  return PixelsWhere(window, "red",
                     [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
}

// The light red behind a marked letter.
int MarkPixels(HWND window) {
  return PixelsWhere(window, "marked", [](int r, int g, int b) {
    return r > 245 && g > 200 && g < 228 && b > 200 && b < 228;
  });
}

// The keys go down in order and up in reverse, to whatever window has the keyboard.
void PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  for (auto it = keys.end(); it != keys.begin();) {
    inputs.push_back(inputs[static_cast<std::size_t>(--it - keys.begin())]);
    inputs.back().ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Sleep(300);
}

// Start and end of the selection, as the editor answers without pointers into its process.
std::pair<int, int> SelectionOf(HWND editor) {
  const auto packed = static_cast<DWORD>(SendMessageW(editor, EM_GETSEL, 0, 0));
  return {LOWORD(packed), HIWORD(packed)};
}

std::wstring Count(int n) { return L"Количество латинских букв в тексте: " + std::to_wstring(n); }

void Drive(HWND window) {
  Controls controls = FindControls(window);
  Check(controls.editor != nullptr, "the editor is there");
  Check(controls.label != nullptr, "the count label is there");
  HWND toLatin = ChildWithText(controls, L"Заменить кириллицу на латиницу");
  HWND toCyrillic = ChildWithText(controls, L"Заменить латиницу на кириллицу");
  HWND highlight = ChildWithText(controls, L"Подсветить латиницу");
  Check(toLatin != nullptr && toCyrillic != nullptr && highlight != nullptr,
        "the three buttons are there with their captions");
  if (failures != 0) return;
  // Each command shows its result in a fresh control that takes the editor's place.
  const auto editor = [&] { return FindControls(window).editor; };
  Check(TextOf(controls.label) == Count(0), "the count starts at 0");
  Check(TextOf(window) == L"frmMain", "the window's caption");

  // Cyrillic but for one Latin o.
  Paste(editor(),
        L"\u0421\u0430\u0439\u0442 \u043D\u0430\u0448\u0435\u0439 "
        L"\u043Ao\u043C\u043F\u0430\u043D\u0438\u0438");
  Check(TextOf(controls.label) == Count(1), "a paste is counted");
  Check(RedPixels(editor()) == 0, "nothing is red before a command");

  SendMessageW(toLatin, BM_CLICK, 0, 0);
  // Latin C, a, e, o in place of their Cyrillic look-alikes.
  CheckText(TextOf(editor()),
            L"Ca\u0439\u0442 \u043Da\u0448e\u0439 \u043Ao\u043C\u043Fa\u043D\u0438\u0438",
            "Cyrillic look-alikes became Latin");
  Check(TextOf(controls.label) == Count(6), "the count follows the replace");
  Check(RedPixels(editor()) > 50, "the Latin letters show red");

  SendMessageW(toCyrillic, BM_CLICK, 0, 0);
  CheckText(TextOf(editor()),
            L"\u0421\u0430\u0439\u0442 \u043D\u0430\u0448\u0435\u0439 "
            L"\u043A\u043E\u043C\u043F\u0430\u043D\u0438\u0438",
            "Latin look-alikes became Cyrillic");
  Check(TextOf(controls.label) == Count(0), "the count is 0 again");
  Check(RedPixels(editor()) == 0, "no red is left");

  Paste(editor(), L" world");
  SendMessageW(highlight, BM_CLICK, 0, 0);
  Check(TextOf(controls.label) == Count(5), "highlight leaves the count");
  Check(RedPixels(editor()) > 30, "highlight shows the Latin word red");
}

// The keys of the words that mix alphabets: F3 selects the first, Ctrl+Shift+H marks its
// letters, Ctrl+Shift+F fixes it in place with the caret left where it was, and the marks of the
// undecided word stay.
void DriveMixedWords(HWND window) {
  const auto editor = [&] { return FindControls(window).editor; };
  SetForegroundWindow(window);
  SendMessageW(editor(), EM_SETSEL, 0, -1);
  SendMessageW(editor(), WM_CLEAR, 0, 0);
  // «кoмпании» with a Latin o; «Qиwi» cannot be decided.
  const std::wstring text =
      L"\u0421\u0430\u0439\u0442 \u043D\u0430\u0448\u0435\u0439 "
      L"\u043Ao\u043C\u043F\u0430\u043D\u0438\u0438 \u0438 Q\u0438wi";
  Paste(editor(), text);
  Check(MarkPixels(editor()) == 0, "nothing is marked before the mixed-word highlight");
  PressKeys({VK_CONTROL, VK_HOME});
  PressKeys({VK_F3});
  Check(SelectionOf(editor()) == std::pair{11, 19}, "F3 selects the mixed word");
  PressKeys({VK_CONTROL, VK_HOME});
  PressKeys({VK_CONTROL, VK_SHIFT, 'H'});
  const int marked = MarkPixels(editor());
  Check(marked > 40, "Ctrl+Shift+H marks the letters of mixed words");
  PressKeys({VK_CONTROL, VK_SHIFT, 'F'});
  std::wstring fixed = text;
  fixed[12] = L'\u043E';
  CheckText(TextOf(editor()), fixed, "Ctrl+Shift+F fixes the decidable word");
  Check(SelectionOf(editor()) == std::pair{0, 0}, "the fix leaves the caret where it was");
  const int left = MarkPixels(editor());
  Check(left > 0 && left < marked, "the fix leaves the marks of the undecided word only");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: driver PROGRAM.exe\n");
    return 2;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start the program\n");
    return 1;
  }
  HWND window = nullptr;
  Check(WaitFor([&] {
          window = FindWindowW(nullptr, L"frmMain");
          return window != nullptr && IsWindowVisible(window) &&
                 FindControls(window).label != nullptr;
        }),
        "the window opens with its controls");
  if (window != nullptr) {
    Drive(window);
    if (failures == 0) DriveMixedWords(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  DWORD exitCode = 1;
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exitCode);
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  Check(exitCode == 0, "closing the window ends the program with exit code 0");
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return failures == 0 ? 0 : 1;
}
