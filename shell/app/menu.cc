/*
 * Builds the menu bar as a value and filters copies of it. application_menu fills in the product
 * and display names and the about data; without_actions takes such a menu and rebuilds each
 * submenu without the given actions, tidying separators as it goes. Neither keeps state, and the
 * menu passed in stays unchanged.
 */
#include "app/menu.h"

namespace tavix {
namespace {

constexpr unsigned kCmd = Shortcut::kCommand;

// Left at their defaults, key and modifiers give an item without a shortcut.
MenuItem item(std::string title, MenuAction action, char key = 0, unsigned modifiers = 0) {
  return {std::move(title), action, {key, modifiers}};
}

// A default MenuItem already carries kSeparator, with no title and no shortcut.
MenuItem separator() { return {}; }

}  // namespace

Menu application_menu(const PackageInfo& package, const Packaging& packaging,
                      const std::string& display_name) {
  const std::string& product_name = package.name;
  AboutInfo about{product_name, package.version.to_string(), packaging.short_description,
                  packaging.copyright};
  return {{
      {product_name,
       {
           item("About " + product_name, MenuAction::kAbout),
           separator(),
           item("Services", MenuAction::kServices),
           separator(),
           item("Hide " + display_name, MenuAction::kHide, 'H', kCmd),
           item("Hide Others", MenuAction::kHideOthers, 'H', kCmd | Shortcut::kOption),
           item("Show All", MenuAction::kShowAll),
           separator(),
           item("Quit " + display_name, MenuAction::kQuit, 'Q', kCmd),
       }},
      {"File",
       {
           item("Print…", MenuAction::kPrint, 'P', kCmd),
           separator(),
           item("Close Window", MenuAction::kCloseWindow, 'W', kCmd),
       }},
      {"Edit",
       {
           item("Undo", MenuAction::kUndo, 'Z', kCmd),
           item("Redo", MenuAction::kRedo, 'Z', kCmd | Shortcut::kShift),
           separator(),
           item("Cut", MenuAction::kCut, 'X', kCmd),
           item("Copy", MenuAction::kCopy, 'C', kCmd),
           item("Paste", MenuAction::kPaste, 'V', kCmd),
           item("Select All", MenuAction::kSelectAll, 'A', kCmd),
           separator(),
           item("Find…", MenuAction::kFind, 'F', kCmd),
           item("Find Next", MenuAction::kFindNext, 'G', kCmd),
           item("Find Previous", MenuAction::kFindPrevious, 'G', kCmd | Shortcut::kShift),
       }},
      {"View",
       {
           item("Zoom In", MenuAction::kZoomIn, '+', kCmd),
           item("Zoom Out", MenuAction::kZoomOut, '-', kCmd),
           item("Actual Size", MenuAction::kActualSize, '0', kCmd),
           separator(),
           item("Toggle Full Screen", MenuAction::kToggleFullScreen, 'F',
                kCmd | Shortcut::kControl),
       }},
      {"Window",
       {
           item("Minimize", MenuAction::kMinimize, 'M', kCmd),
           item("Zoom", MenuAction::kZoom),
           separator(),
           item("Close Window", MenuAction::kCloseWindow, 'W', kCmd),
       }},
  }, std::move(about)};
}

// Items are matched by action, so removing kCloseWindow takes it from both File and Window.
// Removing kServices turns About, separator, Services, separator, Hide into About, separator,
// Hide.
Menu without_actions(const Menu& menu, const std::set<MenuAction>& actions) {
  Menu kept{{}, menu.about};
  for (const Submenu& submenu : menu.submenus) {
    Submenu out{submenu.title, {}};
    for (const MenuItem& entry : submenu.items) {
      bool is_separator = entry.action == MenuAction::kSeparator;
      // Separators are dropped only by their position, even when the set names kSeparator.
      if (!is_separator && actions.count(entry.action)) continue;
      // Judged by what has been kept so far, not by the neighbour in the source menu, since a
      // removed item can bring two separators together.
      bool follows_separator =
          out.items.empty() || out.items.back().action == MenuAction::kSeparator;
      if (is_separator && follows_separator) continue;
      out.items.push_back(entry);
    }
    // At most one separator can be left at the end, because doubles were skipped above.
    if (!out.items.empty() && out.items.back().action == MenuAction::kSeparator) {
      out.items.pop_back();
    }
    // A submenu with nothing left is omitted, title included.
    if (!out.items.empty()) kept.submenus.push_back(std::move(out));
  }
  return kept;
}

}  // namespace tavix
