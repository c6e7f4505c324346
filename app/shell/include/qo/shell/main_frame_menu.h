#pragma once
// The main frame's menu as a table: each menu's title and its entries (command and text;
// command 0 is a separator). Texts carry their accelerator hints after a tab; "Ctrl+O" and
// "Ctrl+S" are hints only and no key is bound to them.
#include <span>

namespace qo::shell {

// Translation context of the menu texts.
inline constexpr char kMenuContext[] = "CMainFrame";

struct MenuEntry {
  int command;  // 0: separator
  const char* text;
};

struct MenuDefinition {
  const char* title;
  std::span<const MenuEntry> entries;
};

std::span<const MenuDefinition> MainFrameMenu();

}  // namespace qo::shell
