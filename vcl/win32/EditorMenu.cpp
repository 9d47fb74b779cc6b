/*
 * Builds a popup menu from a fixed table plus the layer's items, and carries out the table's
 * commands by sending messages to the edit control. A command's number doubles as its menu
 * identifier, so a chosen identifier can go straight to RunEditorCommand. Nothing is kept between
 * calls: what is enabled is asked of the control and the clipboard each time.
 */
#include "vcl/win32/EditorMenu.h"

namespace vcl::win32 {
namespace {

struct Item {
  EditorCommand command;
  const wchar_t* text;
  bool separatorBefore;
};

// The order here is the order in the menu.
const Item kItems[] = {
    {kUndo, L"Отменить", false},         {kRedo, L"Повторить", false}, {kCut, L"Вырезать", true},
    {kCopy, L"Копировать", false},       {kPaste, L"Вставить", false}, {kDelete, L"Удалить", false},
    {kSelectAll, L"Выделить всё", true},
};

}  // namespace

bool EditorCommandEnabled(HWND editor, EditorCommand command) {
  CHARRANGE selection{};
  SendMessageW(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // Equal ends are a bare caret: 4 and 4 select nothing, 4 and 6 two characters.
  const bool selected = selection.cpMin != selection.cpMax;
  switch (command) {
    case kUndo:
      return SendMessageW(editor, EM_CANUNDO, 0, 0) != 0;
    case kRedo:
      return SendMessageW(editor, EM_CANREDO, 0, 0) != 0;
    case kCut:
    case kCopy:
    case kDelete:
      return selected;
    case kPaste:  // the editor pastes rich text first, plain text otherwise
      // Registering a name again returns the same format number, so repeated calls are harmless.
      return IsClipboardFormatAvailable(RegisterClipboardFormatW(CF_RTF)) != 0 ||
             IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
    case kSelectAll:
      return GetWindowTextLengthW(editor) > 0;
  }
  return false;
}

// The caller owns the menu and must destroy it unless a window takes it over.
HMENU MakeEditorMenu(HWND editor, const std::vector<LayerItem>& layerItems) {
  HMENU menu = CreatePopupMenu();
  for (const Item& item : kItems) {
    if (item.separatorBefore) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const UINT state = EditorCommandEnabled(editor, item.command) ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu, MF_STRING | state, item.command, item.text);
  }
  if (!layerItems.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (std::size_t i = 0; i < layerItems.size(); ++i) {
    const UINT state = layerItems[i].enabled ? MF_ENABLED : MF_GRAYED;
    // The third layer item gets 102, clear of the editor's own 1 to 7.
    AppendMenuW(menu, MF_STRING | state, kFirstLayerItem + i, layerItems[i].text.c_str());
  }
  return menu;
}

void RunEditorCommand(HWND editor, UINT command) {
  switch (command) {
    case kUndo:
      SendMessageW(editor, EM_UNDO, 0, 0);
      break;
    case kRedo:
      SendMessageW(editor, EM_REDO, 0, 0);
      break;
    case kCut:
      SendMessageW(editor, WM_CUT, 0, 0);
      break;
    case kCopy:
      SendMessageW(editor, WM_COPY, 0, 0);
      break;
    case kPaste:
      SendMessageW(editor, WM_PASTE, 0, 0);
      break;
    case kDelete:
      SendMessageW(editor, WM_CLEAR, 0, 0);
      break;
    case kSelectAll: {
      // An end of -1 reaches the end of the text, whatever its length.
      CHARRANGE all{0, -1};
      SendMessageW(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
      break;
    }
    // Layer items, from 100 on, and 0 for no choice do nothing here.
    default:
      break;
  }
}

}  // namespace vcl::win32
