#include "vcl/win32/EditorPage.h"

#include <limits>
#include <utility>

namespace vcl::win32 {
namespace {

constexpr DWORD kEditorStyle =
    WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
// The control's own steps inside one page: typing and pasting.
constexpr int kUndoLimit = 10'000;

// Under Wine a control with 500,000 characters of highlighted prose (9,600 colour runs) holds
// about 49 MB; a control of its own, whatever its text, is taken as 64 KB, which also bounds
// how many windows the history keeps.
constexpr std::size_t kBytesPerControl = 64 * 1024;
constexpr std::size_t kBytesPerCharacter = 100;

}  // namespace

HWND MakeRichEditControl(HWND parent) {
  static const HMODULE library = LoadLibraryW(L"msftedit.dll");
  static_cast<void>(library);
  HWND control = CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"", WS_CHILD | kEditorStyle, 0,
                                 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTILEVELUNDO, 0);
  SendMessageW(control, EM_SETUNDOLIMIT, kUndoLimit, 0);
  // Before any text goes in: the default limit refuses typing past 32,767 characters, and a
  // control filled past it keeps the length it was filled to as its limit.
  SendMessageW(control, EM_EXLIMITTEXT, 0, std::numeric_limits<int>::max());
  SendMessageW(control, EM_SETTARGETDEVICE, 0, 0);  // wrap at the editor's width
  SendMessageW(control, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_DROPFILES);
  DragAcceptFiles(control, TRUE);
  return control;
}

UndoSuspended::UndoSuspended(HWND control) : control_(control) {
  SendMessageW(control, EM_SETUNDOLIMIT, 0, 0);
}

// The control may still count a step of the fill as one to undo, with nothing in it.
UndoSuspended::~UndoSuspended() {
  SendMessageW(control_, EM_SETUNDOLIMIT, kUndoLimit, 0);
  SendMessageW(control_, EM_EMPTYUNDOBUFFER, 0, 0);
}

EditorPage::EditorPage(HWND control, int fontDpi, int redoSteps, View view)
    : control_(control), fontDpi_(fontDpi), redoSteps_(redoSteps), view_(view) {
  GETTEXTLENGTHEX length{GTL_NUMCHARS, 1200};
  const auto characters = static_cast<std::size_t>(
      SendMessageW(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  bytes_ = kBytesPerControl + kBytesPerCharacter * characters;
  ShowWindow(control, SW_HIDE);
  ::SetParent(control, ParkingWindow());
}

EditorPage::~EditorPage() {
  if (control_ != nullptr) DestroyLater(control_);
}

HWND EditorPage::Release() { return std::exchange(control_, nullptr); }

}  // namespace vcl::win32
