// What the user does to the editor's control: keys, paste, the context menu, the mouse.

#include "vcl/win32/EditorMarks.h"
#include "vcl/win32/EditorMenu.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/RichTextFill.h"
#include "vcl/win32/Win32Editor.h"

namespace vcl::win32 {
namespace {

bool ClipboardBytes(UINT format, std::string& bytes) {
  if (!IsClipboardFormatAvailable(format) || !OpenClipboard(nullptr)) return false;
  HANDLE data = GetClipboardData(format);
  if (data != nullptr) {
    bytes.assign(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
    GlobalUnlock(data);
    bytes.push_back('\0');  // a wide text needs two zero bytes at its end
    bytes.push_back('\0');
  }
  CloseClipboard();
  return data != nullptr;
}

// A paste takes rich text, or else plain text, from the clipboard, as one undo step; never a
// picture or an embedded object.
void Paste(HWND editor) {
  std::string rtf;
  if (ClipboardBytes(RegisterClipboardFormatW(CF_RTF), rtf)) {
    StreamInto(editor, WithoutPictures(rtf));
  } else if (std::string plain; ClipboardBytes(CF_UNICODETEXT, plain)) {
    SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(plain.c_str()));
  }
  SendMessageW(editor, EM_SCROLLCARET, 0, 0);
}

// Wine's rich edit copies its tables without the mark that puts a paragraph in a table, and its
// indents swapped, which any program, itself included, then reads as cells run together and
// lines moved: the copy is mended.
void MendRichTextOnClipboard(HWND editor) {
  const auto rtfFormat = static_cast<UINT>(RegisterClipboardFormatW(CF_RTF));
  std::string rtf;
  if (!ClipboardBytes(rtfFormat, rtf)) return;
  rtf.resize(rtf.find('\0'));
  const std::string marked = ReadableAgain(rtf);
  if (marked == rtf) return;
  std::string text;
  const bool hasText = ClipboardBytes(CF_UNICODETEXT, text);
  if (!OpenClipboard(editor)) return;
  EmptyClipboard();
  const auto put = [](UINT format, const char* bytes, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return;
    std::copy_n(bytes, size, static_cast<char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
  };
  put(rtfFormat, marked.c_str(), marked.size() + 1);
  if (hasText) put(CF_UNICODETEXT, text.data(), text.size());
  CloseClipboard();
}

// The character that the key just handled makes, which is to go no further.
void DropTyped(HWND editor, wchar_t made) {
  MSG typed;
  if (PeekMessageW(&typed, editor, WM_CHAR, WM_CHAR, PM_NOREMOVE) && typed.wParam == made)
    PeekMessageW(&typed, editor, WM_CHAR, WM_CHAR, PM_REMOVE);
}

// Tab moves the focus on instead of being typed: the control asks for every key. Tabbing in
// keeps the caret and selection: the dialog manager would select all.
LRESULT DialogCode(HWND editor, WPARAM wParam, LPARAM lParam) {
  const LRESULT code = DefSubclassProc(editor, WM_GETDLGCODE, wParam, lParam);
  const LRESULT kept = code & ~(DLGC_WANTTAB | DLGC_HASSETSEL);
  return wParam == VK_TAB ? kept & ~(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE) : kept;
}

}  // namespace

LRESULT CALLBACK Win32Editor::EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data) {
  auto& self = *reinterpret_cast<Win32Editor*>(data);
  if (LongCommand::Refuses(message)) return 0;
  if (message == kWritePending) {
    self.WritePending();
    return 0;
  }
  // While the window answers in the middle of a command, it shows the text as it was: the
  // command's write follows.
  if (self.pending_ && !self.ownEdit_ && !LongCommand::Answering() && message != WM_SETREDRAW &&
      message != WM_DESTROY && message != WM_NCDESTROY)
    self.WritePending();
  if (message == WM_SETFONT) {
    if (self.rescaling_) return 0;
    self.fontDpi_ = DpiOf(editor);
    SendMessageW(editor, EM_SETZOOM, 0, 0);
  }
  if (message == WM_KEYDOWN && (self.LayerCommandKey(wParam) || self.EditingKey(editor, wParam)))
    return 0;
  if (message == WM_SYSKEYDOWN && wParam == VK_BACK) {  // Alt+Backspace, the old undo key
    self.Undo();
    return 0;
  }
  if (const std::optional<LRESULT> answer = self.HistoryMessage(message)) return *answer;
  switch (message) {
    case WM_PAINT: {
      const LRESULT painted = DefSubclassProc(editor, message, wParam, lParam);
      DrawMarks(editor, self.marks_);
      return painted;
    }
    case WM_MOUSEMOVE:
      self.hints_.FollowMouse(lParam, self.Content());
      break;
    case WM_NOTIFY:
      if (self.hints_.Answer(lParam)) return 0;
      break;
    case WM_PASTE:
      self.PasteOver(editor);
      return 0;
    case WM_CUT:
      if (self.RemovesMost()) {
        self.CutMost();
        return 0;
      }
      [[fallthrough]];
    case WM_COPY: {
      const LRESULT copied = DefSubclassProc(editor, message, wParam, lParam);
      MendRichTextOnClipboard(editor);
      return copied;
    }
    case WM_CLEAR:
      if (!self.RemovesMost()) break;
      self.ReplaceMost([](HWND) {});
      return 0;
    case WM_CONTEXTMENU:
      self.ShowMenu(lParam);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(editor, wParam, lParam);
    case WM_CHAR:
      if (wParam < 0x20) break;
      if (self.RemovesMost()) {
        self.ReplaceMost([&](HWND page) {
          TypeInAutomaticColour(page, static_cast<wchar_t>(wParam));
          const wchar_t typed[] = {static_cast<wchar_t>(wParam), L'\0'};
          SendMessageW(page, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
        });
        return 0;
      }
      if (TypeInAutomaticColour(editor, static_cast<wchar_t>(wParam))) return 0;
      break;
    default:
      break;
  }
  return DefSubclassProc(editor, message, wParam, lParam);
}

// Undo and redo, from whoever asks, go by the history, except when the history itself asks the
// control.
std::optional<LRESULT> Win32Editor::HistoryMessage(UINT message) {
  if (direct_) return std::nullopt;
  switch (message) {
    case EM_UNDO:
    case WM_UNDO:
      Undo();
      return TRUE;
    case EM_REDO:
      Redo();
      return TRUE;
    case EM_CANUNDO:
      return history_.CanUndo(*this) ? TRUE : FALSE;
    case EM_CANREDO:
      return history_.CanRedo(*this) ? TRUE : FALSE;
    default:
      return std::nullopt;
  }
}

// The character that a key with Ctrl makes (Ctrl+H is a backspace) must not follow it in.
bool Win32Editor::LayerCommandKey(WPARAM key) {
  const TShortCut pressed{static_cast<std::uint16_t>(key), GetKeyState(VK_CONTROL) < 0,
                          GetKeyState(VK_SHIFT) < 0};
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (!(commands_[i].shortcut == pressed)) continue;
    MSG typed;
    PeekMessageW(&typed, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE);
    RunCommand(static_cast<int>(i));
    return true;
  }
  return false;
}

// Undo on Ctrl+Z, redo on Ctrl+Y and Ctrl+Shift+Z, both by the history; Delete, Backspace and
// Cut over most of a long text by a fresh control; Shift+Enter makes a line break as Enter
// does, not a break inside the paragraph. True when the key is done with.
bool Win32Editor::EditingKey(HWND editor, WPARAM key) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if ((control && key == 'V') || (shift && key == VK_INSERT)) {
    PasteOver(editor);
    return true;
  }
  if (((key == VK_DELETE && !shift) || key == VK_BACK) && RemovesMost()) {
    ReplaceMost([](HWND) {});
    DropTyped(editor, L'\b');
    return true;
  }
  if (((control && key == 'X') || (shift && key == VK_DELETE)) && RemovesMost()) {
    CutMost();
    DropTyped(editor, L'\x18');
    return true;
  }
  const bool copy = control && (key == 'C' || key == VK_INSERT);
  const bool cut = (control && key == 'X') || (shift && key == VK_DELETE);
  if (copy || cut) {  // by the messages, which mend the copy
    SendMessageW(editor, copy ? WM_COPY : WM_CUT, 0, 0);
    DropTyped(editor, copy ? L'\x03' : L'\x18');
    return true;
  }
  if (control && key == 'Z' && !shift) {
    Undo();
    return true;
  }
  if (control && (key == 'Y' || (key == 'Z' && shift))) {
    Redo();
    return true;
  }
  if (key == VK_RETURN && shift && !control) {
    SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r"));
    return true;
  }
  return false;
}

void Win32Editor::PasteOver(HWND editor) {
  if (RemovesMost()) {
    ReplaceMost(&Paste);
  } else {
    Paste(editor);
  }
}

void Win32Editor::CutMost() {
  SendMessageW(Handle(), WM_COPY, 0, 0);
  ReplaceMost([](HWND) {});
}

HMENU Win32Editor::MakeMenu() {
  std::vector<LayerItem> items;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    String text = commands_[i].caption + u"\t" + ShortCutToText(commands_[i].shortcut);
    items.push_back({ToWide(text), events_.CommandEnabled(static_cast<int>(i))});
  }
  return MakeEditorMenu(Handle(), items);
}

// At the mouse, or under the caret when the keyboard asked for the menu.
void Win32Editor::ShowMenu(LPARAM where) {
  POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (where == -1) {
    GetCaretPos(&point);
    ClientToScreen(Handle(), &point);
  }
  HMENU menu = MakeMenu();
  const auto item = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x,
                                                     point.y, 0, Handle(), nullptr));
  DestroyMenu(menu);
  Choose(item);
}

namespace {

EditorCommand MenuCommandOf(native::EditingCommand command) {
  switch (command) {
    case native::EditingCommand::Undo:
      return kUndo;
    case native::EditingCommand::Redo:
      return kRedo;
    case native::EditingCommand::Cut:
      return kCut;
    case native::EditingCommand::Copy:
      return kCopy;
    case native::EditingCommand::Paste:
      return kPaste;
    case native::EditingCommand::Delete:
      return kDelete;
    case native::EditingCommand::SelectAll:
      break;
  }
  return kSelectAll;
}

}  // namespace

bool Win32Editor::EditingCommandEnabled(native::EditingCommand command) {
  return EditorCommandEnabled(Handle(), MenuCommandOf(command));
}

// As the context menu runs it.
void Win32Editor::RunEditingCommand(native::EditingCommand command) {
  Choose(MenuCommandOf(command));
}

void Win32Editor::Choose(UINT item) {
  if (item >= kFirstLayerItem && item < kFirstLayerItem + commands_.size()) {
    RunCommand(static_cast<int>(item - kFirstLayerItem));
  } else {
    RunEditorCommand(Handle(), item);
  }
}

void Win32Editor::RunCommand(int index) {
  const LongCommand command;
  events_.CommandChosen(index);
}

}  // namespace vcl::win32
