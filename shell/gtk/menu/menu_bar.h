// The portable menu description turned into a GTK menu bar with Ctrl-based accelerators.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "app/menu.h"

namespace tavix::gtk {

struct Accelerator {
  guint key = 0;  // 0: none
  GdkModifierType modifiers = GdkModifierType(0);
};

// The key chord that activates `item` on this desktop.
Accelerator accelerator_for(const MenuItem& item);
// The other chords that do the same, as the desktop's browsers take them; the menu shows none.
std::vector<Accelerator> further_accelerators(MenuAction action);

// Actions a Linux desktop has no equivalent for (system services, hiding applications).
const std::set<MenuAction>& actions_without_linux_meaning();

// Each item's "activate" calls `on_item(item, target)`; menu_item_action(item) names its action.
// The items of `unavailable` actions are shown greyed out.
GtkWidget* build_menu_bar(const Menu& menu, GtkAccelGroup* accelerators, GCallback on_item,
                          gpointer target, const std::set<MenuAction>& unavailable = {});
MenuAction menu_item_action(GtkMenuItem* item);
// The item of a bar build_menu_bar() made that performs `action`; null when it has none.
GtkWidget* menu_bar_item(GtkWidget* bar, MenuAction action);

}  // namespace tavix::gtk
