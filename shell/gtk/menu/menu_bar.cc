/*
 * Builds a GTK menu bar from the portable menu description. Each item is tagged with its action,
 * which lets one callback serve the whole bar and lets an item be found again later. Key chords go
 * into the caller's accelerator group and fire the item's "activate" signal, so a chord and a
 * click take the same path. The chords work only in a window that group is attached to.
 */
#include "gtk/menu/menu_bar.h"

namespace tavix::gtk {
namespace {

// Items carry their action under this key as an integer packed into the pointer; separators and
// submenu titles have no such entry.
constexpr const char* kActionKey = "tavix-menu-action";

}  // namespace

// Command becomes Ctrl and Option becomes Alt. Full screen takes F11, the Linux desktop's own
// key for it, because Ctrl already stands for Command in the same chord.
Accelerator accelerator_for(const MenuItem& item) {
  // Tested before the shortcut, so F11 applies whatever chord the item describes, or none.
  if (item.action == MenuAction::kToggleFullScreen) return {GDK_KEY_F11};
  // The empty result has key 0, which build_item() takes as no chord to register.
  if (!item.shortcut.key) return {};
  unsigned mods = item.shortcut.modifiers;
  unsigned gdk = 0;
  if (mods & Shortcut::kCommand) gdk |= GDK_CONTROL_MASK;
  if (mods & Shortcut::kShift) gdk |= GDK_SHIFT_MASK;
  if (mods & Shortcut::kOption) gdk |= GDK_MOD1_MASK;
  // The letter goes in lower case and Shift stays in the mask: "Z" with Command and Shift becomes
  // the keyval of "z" (122) with Ctrl and Shift. Characters that are not ASCII letters pass
  // unchanged.
  return {gdk_unicode_to_keyval(static_cast<guint32>(g_ascii_tolower(item.shortcut.key))),
          GdkModifierType(gdk)};
}

// Ctrl with "=", the unshifted key of "+" on most layouts, and the keypad's keys.
std::vector<Accelerator> further_accelerators(MenuAction action) {
  switch (action) {
    case MenuAction::kZoomIn:
      return {{GDK_KEY_equal, GDK_CONTROL_MASK}, {GDK_KEY_KP_Add, GDK_CONTROL_MASK}};
    case MenuAction::kZoomOut: return {{GDK_KEY_KP_Subtract, GDK_CONTROL_MASK}};
    default: return {};
  }
}

namespace {

// Returns a floating reference, as GTK constructors do; the menu it is appended to takes
// ownership.
GtkWidget* build_item(const MenuItem& item, GtkAccelGroup* accelerators, GCallback on_item,
                      gpointer target) {
  // A separator leaves before it gets a tag, a chord or a handler, so it never reports an action.
  if (item.action == MenuAction::kSeparator) return gtk_separator_menu_item_new();
  GtkWidget* widget = gtk_menu_item_new_with_label(item.title.c_str());
  g_object_set_data(G_OBJECT(widget), kActionKey, GINT_TO_POINTER(static_cast<int>(item.action)));
  Accelerator accelerator = accelerator_for(item);
  if (accelerator.key) {
    gtk_widget_add_accelerator(widget, "activate", accelerators, accelerator.key,
                               accelerator.modifiers, GTK_ACCEL_VISIBLE);
  }
  // Zero flags leave out GTK_ACCEL_VISIBLE, so the item's label keeps showing the main chord
  // alone.
  for (const Accelerator& further : further_accelerators(item.action)) {
    gtk_widget_add_accelerator(widget, "activate", accelerators, further.key, further.modifiers,
                               GtkAccelFlags(0));
  }
  g_signal_connect(widget, "activate", on_item, target);
  return widget;
}

}  // namespace

const std::set<MenuAction>& actions_without_linux_meaning() {
  // Built on the first call and kept, so the returned reference stays valid.
  // GtkPlatform::install_menu() removes these actions from the menu altogether, whereas
  // unavailable ones keep their place in the bar.
  static const std::set<MenuAction> actions = {MenuAction::kServices, MenuAction::kHide,
                                               MenuAction::kHideOthers, MenuAction::kShowAll};
  return actions;
}

GtkWidget* build_menu_bar(const Menu& menu, GtkAccelGroup* accelerators, GCallback on_item,
                          gpointer target, const std::set<MenuAction>& unavailable) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& submenu : menu.submenus) {
    GtkWidget* items = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(items), accelerators);
    for (const MenuItem& item : submenu.items) {
      GtkWidget* widget = build_item(item, accelerators, on_item, target);
      // An insensitive item ignores its key chords as well as clicks.
      if (unavailable.contains(item.action)) gtk_widget_set_sensitive(widget, FALSE);
      gtk_menu_shell_append(GTK_MENU_SHELL(items), widget);
    }
    GtkWidget* title = gtk_menu_item_new_with_label(submenu.title.c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), items);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
  }
  return bar;
}

// Meant for items build_item() tagged; on any other the missing entry reads as the action numbered
// 0.
MenuAction menu_item_action(GtkMenuItem* item) {
  return static_cast<MenuAction>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kActionKey)));
}

// Searches title by title and stops at the first match in menu order. The widget returned still
// belongs to the bar.
GtkWidget* menu_bar_item(GtkWidget* bar, MenuAction action) {
  GtkWidget* found = nullptr;
  GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* title = titles; title && !found; title = title->next) {
    GtkWidget* items = gtk_menu_item_get_submenu(GTK_MENU_ITEM(title->data));
    if (!items) continue;
    GList* entries = gtk_container_get_children(GTK_CONTAINER(items));
    for (GList* entry = entries; entry && !found; entry = entry->next) {
      // The tag is tested first, so that a separator is not mistaken for the action numbered 0.
      if (g_object_get_data(G_OBJECT(entry->data), kActionKey) &&
          menu_item_action(GTK_MENU_ITEM(entry->data)) == action) {
        found = GTK_WIDGET(entry->data);
      }
    }
    // Frees only the list's nodes, which are the caller's; the widgets belong to the menu. This
    // runs after a match too, since the loops end by condition and not by return.
    g_list_free(entries);
  }
  g_list_free(titles);
  return found;
}

}  // namespace tavix::gtk
