#include "vcl/win32/MenuBar.h"

#include <map>

namespace vcl::win32 {
namespace {

// Above the ids of the editor's own menu, which never reach the window.
constexpr UINT kFirstId = 0x7000;

std::map<HWND, HACCEL>& AcceleratorsByWindow() {
  static std::map<HWND, HACCEL> accelerators;
  return accelerators;
}

std::wstring ItemText(const native::MenuBarItem& item) {
  std::wstring text = ToWide(item.caption);
  if (item.shortcut.key != 0) text += L"\t" + ToWide(ShortCutToText(item.shortcut));
  return text;
}

ACCEL AcceleratorOf(const TShortCut& shortcut, UINT id) {
  BYTE flags = FVIRTKEY;
  if (shortcut.ctrl) flags |= FCONTROL;
  if (shortcut.shift) flags |= FSHIFT;
  return {flags, shortcut.key, static_cast<WORD>(id)};
}

}  // namespace

MenuBar::~MenuBar() { ReleaseAccelerators(); }

void MenuBar::Make(const std::vector<native::MenuBarMenu>& menus) {
  ReleaseAccelerators();
  items_.clear();
  menu_ = CreateMenu();
  std::vector<ACCEL> keys;
  for (std::size_t m = 0; m < menus.size(); ++m) {
    HMENU popup = CreatePopupMenu();
    for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
      const native::MenuBarItem& item = menus[m].items[i];
      if (item.caption.empty()) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      const auto id = static_cast<UINT>(kFirstId + items_.size());
      items_.push_back({popup, static_cast<int>(m), static_cast<int>(i)});
      AppendMenuW(popup, MF_STRING, id, ItemText(item).c_str());
      if (item.shortcut.key != 0 && !item.keysAnsweredByEditor) {
        keys.push_back(AcceleratorOf(item.shortcut, id));
      }
    }
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                ToWide(menus[m].caption).c_str());
  }
  if (!keys.empty())
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

bool MenuBar::Choose(UINT id, native::Events& events) const {
  if (id < kFirstId || id - kFirstId >= items_.size()) return false;
  const Item& chosen = items_[id - kFirstId];
  events.MenuItemChosen(chosen.menu, chosen.item);
  return true;
}

void MenuBar::AskEnabled(HMENU popup, native::Events& events) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].popup != popup) continue;
    const bool enabled = events.MenuItemEnabled(items_[i].menu, items_[i].item);
    EnableMenuItem(popup, static_cast<UINT>(kFirstId + i),
                   static_cast<UINT>(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)));
  }
}

void MenuBar::EnableAll() const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    EnableMenuItem(items_[i].popup, static_cast<UINT>(kFirstId + i),
                   static_cast<UINT>(MF_BYCOMMAND | MF_ENABLED));
  }
}

void MenuBar::ReleaseAccelerators() {
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  accelerators_ = nullptr;
}

void SetAccelerators(HWND window, HACCEL accelerators) {
  if (accelerators == nullptr) {
    AcceleratorsByWindow().erase(window);
  } else {
    AcceleratorsByWindow()[window] = accelerators;
  }
}

bool TranslateAccelerators(MSG& message) {
  HWND window = GetAncestor(message.hwnd, GA_ROOT);
  const auto found = AcceleratorsByWindow().find(window);
  return found != AcceleratorsByWindow().end() &&
         TranslateAcceleratorW(window, found->second, &message) != 0;
}

}  // namespace vcl::win32
