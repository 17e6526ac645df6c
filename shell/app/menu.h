// The application menu as plain data; each backend turns it into its system's menu bar and
// binds every action to the system's own standard behaviour.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/config.h"

namespace tavix {

enum class MenuAction {
  kSeparator,
  kAbout,
  kServices,
  kHide,
  kHideOthers,
  kShowAll,
  kQuit,
  kCloseWindow,
  kPrint,
  kUndo,
  kRedo,
  kCut,
  kCopy,
  kPaste,
  kSelectAll,
  kFind,
  kFindNext,
  kFindPrevious,
  kZoomIn,
  kZoomOut,
  kActualSize,
  kToggleFullScreen,
  kMinimize,
  kZoom,
};

// A key chord as written on the reference desktop: Command is the primary modifier, which a
// backend maps to its own (Ctrl on Linux).
struct Shortcut {
  enum Modifier : unsigned { kCommand = 1, kShift = 2, kOption = 4, kControl = 8 };
  char key = 0;  // 0: no shortcut
  unsigned modifiers = 0;
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

struct MenuItem {
  std::string title;
  MenuAction action = MenuAction::kSeparator;
  Shortcut shortcut;
};

struct Submenu {
  std::string title;
  std::vector<MenuItem> items;
};

// What the About item shows.
struct AboutInfo {
  std::string name;
  std::string version;
  std::string description;
  std::string rights;
};

struct Menu {
  std::vector<Submenu> submenus;
  AboutInfo about;
};

// The standard menu bar: application menu, File, Edit, View, Window. File prints what the window
// shows; Edit's find items look for text in the page; the View menu's zoom items change the
// page zoom; the Window menu's Zoom maximises the window. The application menu and
// its About item carry the product name; Hide and Quit carry the display name.
Menu application_menu(const PackageInfo& package, const Packaging& packaging,
                      const std::string& display_name);

// `menu` less the items whose action a system cannot offer, with no separator left at either
// end of a submenu or next to another one.
Menu without_actions(const Menu& menu, const std::set<MenuAction>& actions);

}  // namespace tavix
