/*
 * Builds the application menu from the real configuration and pins its titles, order and
 * shortcuts, then checks how without_actions thins it out. Submenus and items are addressed by
 * position, separators included, so adding or moving an item means updating the title lists, the
 * shortcut table and the indexes in the later tests.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include "core/identity.h"

namespace tavix {
namespace {

// A separator is an item with an empty title and shows as -, so the lists also pin where the
// separators are.
std::vector<std::string> titles(const Submenu& submenu) {
  std::vector<std::string> out;
  for (const MenuItem& item : submenu.items) out.push_back(item.title.empty() ? "-" : item.title);
  return out;
}

Menu product_menu() {
  Config config = make_config();
  return application_menu(config.package, config.packaging, config.package.name);
}

TEST(ApplicationMenu, HasTheStandardItemsAndShortcuts) {
  Menu menu = product_menu();
  // Stops the test here on a mismatch, since the lines below index all five submenus.
  ASSERT_EQ(menu.submenus.size(), 5u);
  EXPECT_EQ(menu.submenus[0].title, "TAVIX智能获客系统");
  EXPECT_EQ(titles(menu.submenus[0]),
            (std::vector<std::string>{"About TAVIX智能获客系统", "-", "Services", "-",
                                      "Hide TAVIX智能获客系统", "Hide Others", "Show All", "-",
                                      "Quit TAVIX智能获客系统"}));
  EXPECT_EQ(titles(menu.submenus[1]),
            (std::vector<std::string>{"Print…", "-", "Close Window"}));
  EXPECT_EQ(titles(menu.submenus[2]),
            (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All",
                                      "-", "Find…", "Find Next", "Find Previous"}));
  EXPECT_EQ(titles(menu.submenus[3]),
            (std::vector<std::string>{"Zoom In", "Zoom Out", "Actual Size", "-",
                                      "Toggle Full Screen"}));
  EXPECT_EQ(titles(menu.submenus[4]),
            (std::vector<std::string>{"Minimize", "Zoom", "-", "Close Window"}));

  // Item numbers count separators: {2, 9} is Find Next, with two separators among the nine items
  // before it. The empty shortcut on {4, 1} pins that Zoom has none.
  struct Case {
    size_t submenu, item;
    Shortcut shortcut;
  } cases[] = {
      {0, 5, {'H', Shortcut::kCommand | Shortcut::kOption}},
      {0, 8, {'Q', Shortcut::kCommand}},
      {1, 0, {'P', Shortcut::kCommand}},
      {1, 2, {'W', Shortcut::kCommand}},
      {2, 1, {'Z', Shortcut::kCommand | Shortcut::kShift}},
      {2, 4, {'C', Shortcut::kCommand}},
      {2, 8, {'F', Shortcut::kCommand}},
      {2, 9, {'G', Shortcut::kCommand}},
      {2, 10, {'G', Shortcut::kCommand | Shortcut::kShift}},
      {3, 0, {'+', Shortcut::kCommand}},
      {3, 1, {'-', Shortcut::kCommand}},
      {3, 2, {'0', Shortcut::kCommand}},
      {3, 4, {'F', Shortcut::kCommand | Shortcut::kControl}},
      {4, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menu.submenus[c.submenu].items[c.item].shortcut, c.shortcut)
        << menu.submenus[c.submenu].items[c.item].title;
  }
  EXPECT_EQ(menu.about.version, identity::kVersion);
  EXPECT_EQ(menu.about.description, "TAVIX 智能获客系统 桌面客户端");
}

TEST(WithoutActions, DropsItemsAndTheSeparatorsTheyLeaveBehind) {
  Menu menu = without_actions(product_menu(), {MenuAction::kServices, MenuAction::kHide,
                                               MenuAction::kHideOthers, MenuAction::kShowAll});
  // The four dropped items leave three separators side by side, of which one stays.
  EXPECT_EQ(titles(menu.submenus[0]),
            (std::vector<std::string>{"About TAVIX智能获客系统", "-", "Quit TAVIX智能获客系统"}));
  EXPECT_EQ(menu.submenus.size(), 5u);
  EXPECT_EQ(menu.about.name, "TAVIX智能获客系统");
}

TEST(WithoutActions, DropsASubmenuLeftEmptyAndSeparatorsAtEitherEnd) {
  Menu menu = without_actions(product_menu(), {MenuAction::kZoomIn, MenuAction::kZoomOut,
                                               MenuAction::kActualSize,
                                               MenuAction::kToggleFullScreen,
                                               MenuAction::kMinimize, MenuAction::kZoom,
                                               MenuAction::kAbout});
  // The fourth submenu has only its separator left and goes, so Window moves from index 4 to 3.
  ASSERT_EQ(menu.submenus.size(), 4u);
  EXPECT_EQ(menu.submenus[3].title, "Window");
  // Dropping Minimize and Zoom leaves a separator at the top, which goes too; the same happens
  // after About in the first submenu.
  EXPECT_EQ(titles(menu.submenus[3]), (std::vector<std::string>{"Close Window"}));
  EXPECT_EQ(titles(menu.submenus[0]).front(), "Services");
}

}  // namespace
}  // namespace tavix
