// The application's side on Win32: common controls, the message loop, error boxes, resources.

#include "vcl/win32/Win32Control.h"
// After windows.h, which it needs.
#include <commdlg.h>

#include <iterator>

#include "vcl/Text.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/MenuBar.h"

namespace vcl::native {
namespace {

// Set by StartToolkit and cleared by StopToolkit, which releases nothing else; ToolkitStarted
// reports it.
bool started = false;

// Tab and the arrow keys move the focus between the controls of the window that has it.
bool IsDialogKey(MSG& message) {
  // Messages posted to the thread have no window, so GetAncestor gives null and they go on to the
  // ordinary dispatch. When IsDialogMessageW returns true it has already dispatched the message,
  // which must not be dispatched a second time.
  HWND window = GetAncestor(message.hwnd, GA_ROOT);
  return window != nullptr && IsDialogMessageW(window, &message);
}

}  // namespace

void StartToolkit(const std::string&) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  // Registers the window classes of the common controls; a progress bar, for one, cannot be
  // created before this.
  InitCommonControlsEx(&controls);
  started = true;
}

void RunLoop() {
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 for an error, so comparing with 0 ends the loop on
  // both; a plain truth test would spin on -1.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Accelerators come first, so a shortcut wins over the dialog's own use of the same key.
    if (win32::TranslateAccelerators(message) || IsDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void StopToolkit() { started = false; }

bool ToolkitStarted() { return started; }

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // The length leaves out the terminating null, so this drops the padding; a failed call gives 0
  // and an empty path.
  path.resize(length);
  return ToUtf8(win32::FromWide(path));
}

void Beep() { MessageBeep(MB_OK); }

namespace {

// Calls nest: depth counts the open ones and before keeps the cursor from ahead of the outermost,
// so every ShowBusyCursor needs its EndBusyCursor.
struct Busy {
  int depth = 0;
  HCURSOR before = nullptr;
} busy;

}  // namespace

void ShowBusyCursor() {
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // A nested call gets the wait cursor as its previous one; saving that would leave it on screen
  // after the last EndBusyCursor.
  if (busy.depth++ == 0) busy.before = previous;
}

void EndBusyCursor() {
  if (--busy.depth == 0) SetCursor(busy.before);
}

void KeepAnswering() { win32::LongCommand::KeepAnswering(); }

void ShowErrorBox(const String& title, const String& message) {
  HWND owner = GetActiveWindow();
  MessageBoxW(owner, win32::ToWide(message).c_str(), win32::ToWide(title).c_str(),
              MB_OK | MB_ICONERROR);
}

void ShowMessageBox(const String& title, const String& message) {
  MessageBoxW(GetActiveWindow(), win32::ToWide(message).c_str(), win32::ToWide(title).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

namespace {

// "Тексты\0*.txt;*.md\0", as the file dialogs take their filters.
std::wstring FilterText(const std::vector<FileFilter>& filters) {
  std::wstring text;
  for (const FileFilter& filter : filters) {
    std::wstring patterns = win32::ToWide(filter.patterns);
    // The dialogs separate patterns by semicolons: "*.txt *.md" becomes "*.txt;*.md".
    for (wchar_t& c : patterns) {
      if (c == L' ') c = L';';
    }
    // The nulls are appended as single characters; as a string literal, L"\0" would count as empty
    // and add nothing.
    text += win32::ToWide(filter.name) + L'\0' + patterns + L'\0';
  }
  // An empty name ends the list. With no filters the text is this null and the one c_str() adds,
  // still a properly ended list.
  return text + L'\0';
}

std::optional<std::filesystem::path> AskFile(const String& title,
                                             const std::vector<FileFilter>& filters,
                                             const std::filesystem::path& suggested, bool save) {
  // The dialog structure holds bare pointers, so filter, caption and file must live until the call
  // returns.
  const std::wstring filter = FilterText(filters);
  const std::wstring caption = win32::ToWide(title);
  std::wstring file(32768, L'\0');
  // The buffer carries the suggestion in and the chosen path out. Copying at most one character
  // less than its size keeps a terminating null.
  suggested.wstring().copy(file.data(), file.size() - 1);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = caption.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // Cancelling and a dialog that fails both return zero, and both come out as no file.
  if (!chosen) return std::nullopt;
  // Cuts the zero padding, which would otherwise become part of the path.
  file.resize(file.find(L'\0'));
  return std::filesystem::path(file);
}

}  // namespace

std::optional<std::filesystem::path> AskFileToOpen(const String& title,
                                                   const std::vector<FileFilter>& filters) {
  return AskFile(title, filters, {}, false);
}

std::optional<std::filesystem::path> AskFileToSave(const String& title,
                                                   const std::vector<FileFilter>& filters,
                                                   const std::filesystem::path& suggested) {
  return AskFile(title, filters, suggested, true);
}

namespace {

// The button the user pressed in a question box of these buttons; the cancelling one when the
// box is closed or cannot be shown.
template <std::size_t N>
int Pressed(const String& title, const String& question, const TASKDIALOG_BUTTON (&buttons)[N],
            int defaultButton, int cancelling) {
  const std::wstring caption = win32::ToWide(title);
  const std::wstring text = win32::ToWide(question);
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof dialog;
  dialog.hwndParent = GetActiveWindow();
  dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  dialog.pszWindowTitle = caption.c_str();
  dialog.pszMainInstruction = text.c_str();
  dialog.cButtons = static_cast<UINT>(N);
  dialog.pButtons = buttons;
  dialog.nDefaultButton = defaultButton;
  int pressed = cancelling;
  // Closing the box by Escape or its close button reports IDCANCEL, whatever cancelling holds;
  // AskToStop therefore tests for IDYES alone.
  if (FAILED(TaskDialogIndirect(&dialog, &pressed, nullptr, nullptr))) return cancelling;
  return pressed;
}

}  // namespace

SaveAnswer AskToSave(const String& title, const String& question) {
  // An id apart from the system's own, such as IDCANCEL (2) and IDYES (6).
  enum : int { kDontSave = 100 };
  const TASKDIALOG_BUTTON buttons[] = {
      {IDYES, L"Сохранить"}, {kDontSave, L"Не сохранять"}, {IDCANCEL, L"Отмена"}};
  const int pressed = Pressed(title, question, buttons, IDYES, IDCANCEL);
  if (pressed == IDYES) return SaveAnswer::Save;
  if (pressed == kDontSave) return SaveAnswer::DontSave;
  // Cancel, a closed box and a box that failed to show end here, so nothing is saved or discarded
  // without an explicit answer.
  return SaveAnswer::Cancel;
}

bool AskToStop(const String& title, const String& question) {
  const TASKDIALOG_BUTTON buttons[] = {{IDYES, L"Остановить"}, {IDNO, L"Продолжить"}};
  // The default button is the one that continues, so a stray Enter does not stop the work.
  return Pressed(title, question, buttons, IDNO, IDNO) == IDYES;
}

bool FindResource(const std::string& name, std::string& bytes) {
  HMODULE module = GetModuleHandleW(nullptr);
  // Widens char by char, which suits ASCII names.
  const std::wstring wide(name.begin(), name.end());
  HRSRC resource = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  // A missing resource leaves bytes as it was.
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  // The pointer leads into the loaded module and needs no freeing; the caller gets a copy.
  const auto* data = static_cast<const char*>(LockResource(loaded));
  bytes.assign(data, SizeofResource(module, resource));
  return true;
}

}  // namespace vcl::native
