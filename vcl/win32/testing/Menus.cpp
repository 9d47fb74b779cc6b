// The editor's context menu and the menu bar, opened and chosen from as a user does.

#include <gtest/gtest.h>

#include <algorithm>

#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/MessageLoop.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl::testing {
namespace {

using win32::FromWide;

struct ShownItem {
  MenuItem item;
  bool separator;
};

// Each item as the popup menu shows it: its caption, a tab and its keys.
std::vector<ShownItem> ItemsOf(HMENU menu) {
  std::vector<ShownItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    const String shown = FromWide(text);
    const std::size_t tab = std::min(shown.find(u'\t'), shown.size());
    items.push_back({{shown.substr(0, tab), shown.substr(std::min(tab + 1, shown.size())),
                      (state & (MF_GRAYED | MF_DISABLED)) == 0},
                     (state & MF_SEPARATOR) != 0});
  }
  return items;
}

// The editor's context menu, opened as a right click opens it and watched on this thread as it
// shows: its items are read when it opens; once it waits for the user, it is closed, or the item
// with the caption is chosen with the arrow keys and Enter.
class ContextMenu {
 public:
  static std::vector<ShownItem> Open(TRichEdit& editor, const String& choose = {}) {
    ContextMenu menu(choose);
    HWND handle = WindowOf(editor);
    RECT bounds;
    GetWindowRect(handle, &bounds);
    const LPARAM where = MAKELPARAM(bounds.left + 4, bounds.top + 4);
    SendMessageW(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), where);
    ProcessMessages();
    return menu.items_;
  }

 private:
  explicit ContextMenu(const String& choose)
      : choose_(choose),
        hook_(SetWindowsHookExW(WH_CALLWNDPROC, &Watch, nullptr, GetCurrentThreadId())) {
    watched = this;
  }
  ~ContextMenu() {
    UnhookWindowsHookEx(hook_);
    watched = nullptr;
  }
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && watched != nullptr) {
      if (sent.message == WM_INITMENUPOPUP) {
        watched->items_ = ItemsOf(reinterpret_cast<HMENU>(sent.wParam));
      } else if (sent.message == WM_ENTERIDLE && sent.wParam == MSGF_MENU && !watched->acted_) {
        watched->acted_ = true;
        watched->Act(sent.hwnd);
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // The keys go to the menu's loop, which reads the thread's keyboard messages.
  void Act(HWND owner) {
    const auto target = std::find_if(items_.begin(), items_.end(), [&](const ShownItem& shown) {
      return !choose_.empty() && shown.item.caption == choose_ && shown.item.enabled;
    });
    if (target == items_.end()) {
      EndMenu();
      return;
    }
    const auto steps = std::count_if(items_.begin(), target + 1,
                                     [](const ShownItem& shown) { return !shown.separator; });
    for (auto step = steps; step > 0; --step) PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0);
  }

  static inline ContextMenu* watched = nullptr;
  String choose_;
  HHOOK hook_;
  bool acted_ = false;
  std::vector<ShownItem> items_;
};

// The menu of the bar as it opens: the window is told, as the system tells it, and enables
// its items.
std::vector<std::pair<MenuItem, UINT>> MenuOfBar(TForm& form, const String& caption) {
  HWND window = WindowOf(form);
  HMENU bar = GetMenu(window);
  std::vector<std::pair<MenuItem, UINT>> items;
  for (int m = 0; bar != nullptr && m < GetMenuItemCount(bar); ++m) {
    wchar_t text[128] = {};
    GetMenuStringW(bar, static_cast<UINT>(m), text, 128, MF_BYPOSITION);
    if (FromWide(text) != caption) continue;
    HMENU popup = GetSubMenu(bar, m);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), m);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      if (GetMenuStringW(popup, static_cast<UINT>(i), text, 128, MF_BYPOSITION) == 0) continue;
      const String shown = FromWide(text);
      const std::size_t tab = std::min(shown.find(u'\t'), shown.size());
      const bool enabled = (GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) &
                            (MF_GRAYED | MF_DISABLED)) == 0;
      items.push_back(
          {{shown.substr(0, tab), shown.substr(std::min(tab + 1, shown.size())), enabled},
           GetMenuItemID(popup, i)});
    }
    SendMessageW(window, WM_EXITMENULOOP, FALSE, 0);
    return items;
  }
  ADD_FAILURE() << "the menu bar has no menu " << ToUtf8(caption);
  return items;
}

}  // namespace

std::vector<MenuItem> ContextMenuItems(TRichEdit& editor) {
  std::vector<MenuItem> items;
  for (const ShownItem& shown : ContextMenu::Open(editor)) {
    if (!shown.separator) items.push_back(shown.item);
  }
  return items;
}

void UndoFromContextMenu(TRichEdit& editor) { ChooseFromContextMenu(editor, u"Отменить"); }

void ChooseFromContextMenu(TRichEdit& editor, const String& caption) {
  const std::vector<ShownItem> items = ContextMenu::Open(editor, caption);
  const bool offered = std::any_of(items.begin(), items.end(), [&](const ShownItem& shown) {
    return shown.item.caption == caption && shown.item.enabled;
  });
  if (!offered) ADD_FAILURE() << "the context menu offers no " << ToUtf8(caption);
}

std::vector<MenuItem> MenuBarItems(TForm& form, const String& menu) {
  std::vector<MenuItem> items;
  for (const auto& [item, id] : MenuOfBar(form, menu)) items.push_back(item);
  return items;
}

void ChooseFromMenuBar(TForm& form, const String& menu, const String& item) {
  for (const auto& [shown, id] : MenuOfBar(form, menu)) {
    if (shown.caption != item || !shown.enabled) continue;
    SendMessageW(WindowOf(form), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    ProcessMessages();
    return;
  }
  ADD_FAILURE() << "the menu " << ToUtf8(menu) << " offers no " << ToUtf8(item);
}

}  // namespace vcl::testing
