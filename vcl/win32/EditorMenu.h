#pragma once

// The editor's context menu, in the window's language; the rich edit control has none of its own.

#include <string>
#include <vector>

#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

enum EditorCommand : UINT { kUndo = 1, kRedo, kCut, kCopy, kPaste, kDelete, kSelectAll };

// An item of the layer's after the editor's own, numbered from kFirstLayerItem on.
struct LayerItem {
  std::wstring text;  // the caption, a tab and the keys
  bool enabled;
};
constexpr UINT kFirstLayerItem = 100;

// The menu for the editor as it is now: items it cannot carry out are greyed.
HMENU MakeEditorMenu(HWND editor, const std::vector<LayerItem>& layerItems);
bool EditorCommandEnabled(HWND editor, EditorCommand command);
void RunEditorCommand(HWND editor, UINT command);

}  // namespace vcl::win32
