#include "gtk/window/dialog_escape.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gtk/menu/menu_bar.h"
#include "gtk/platform/gtk_platform.h"

namespace tavix::gtk {
namespace {

std::vector<GtkPlatform*>& platforms() {
  static std::vector<GtkPlatform*> installed;
  return installed;
}

bool installed(GtkPlatform* platform) {
  return std::find(platforms().begin(), platforms().end(), platform) != platforms().end();
}

AppWindow* application_window(GtkPlatform* platform, GtkWidget* widget) {
  return widget ? platform->window_of(gtk_widget_get_toplevel(widget)) : nullptr;
}

// Dismisses the modal windows standing over the platform's windows, as their Cancel does:
// whoever runs one destroys it once its loop returns. True when there were any.
bool dismiss_page_dialogs(GtkPlatform* platform) {
  // Dismissing one window may destroy others of the list: each is held until the end.
  GList* toplevels = gtk_window_list_toplevels();
  g_list_foreach(toplevels, [](gpointer window, gpointer) { g_object_ref(window); }, nullptr);
  bool found = false;
  for (GList* entry = toplevels; entry; entry = entry->next) {
    GtkWindow* window = GTK_WINDOW(entry->data);
    if (gtk_widget_in_destruction(GTK_WIDGET(window))) continue;
    GtkWindow* parent = gtk_window_get_transient_for(window);
    if (gtk_window_get_modal(window) && parent && platform->window_of(GTK_WIDGET(parent))) {
      if (GTK_IS_DIALOG(window)) {
        gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
      } else {
        gtk_window_close(window);
      }
      found = true;
    }
  }
  g_list_free_full(toplevels, g_object_unref);
  return found;
}

// What to do once the dialogs are gone; run from the outermost loop, never from a dialog's.
struct Ending {
  GtkPlatform* platform;
  std::string label;  // empty: quit
};

gboolean end_when_clear(gpointer data) {
  auto* ending = static_cast<Ending*>(data);
  if (!installed(ending->platform)) return G_SOURCE_REMOVE;
  // A page that opens its dialog again at once has it dismissed again.
  if (dismiss_page_dialogs(ending->platform)) return G_SOURCE_CONTINUE;
  if (ending->label.empty()) {
    ending->platform->quit();
  } else if (AppWindow* window = ending->platform->window(ending->label)) {
    window->close();
  }
  return G_SOURCE_REMOVE;
}

void end_past_dialogs(GtkPlatform* platform, std::string label) {
  dismiss_page_dialogs(platform);
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, end_when_clear, new Ending{platform, std::move(label)},
                  [](gpointer data) { delete static_cast<Ending*>(data); });
}

bool is_chord_of(const Menu* menu, MenuAction action, const GdkEventKey& key) {
  if (!menu) return false;
  const guint modifiers = key.state & gtk_accelerator_get_default_mod_mask();
  for (const Submenu& submenu : menu->submenus) {
    for (const MenuItem& item : submenu.items) {
      if (item.action != action) continue;
      const Accelerator chord = accelerator_for(item);
      if (chord.key && gdk_keyval_to_lower(key.keyval) == chord.key &&
          modifiers == static_cast<guint>(chord.modifiers)) {
        return true;
      }
    }
  }
  return false;
}

// True when the event was taken here.
bool escape(GtkPlatform* platform, GdkEvent* event, GtkWidget* grab) {
  GtkWidget* target = nullptr;
  gdk_window_get_user_data(event->any.window, reinterpret_cast<gpointer*>(&target));
  if (event->type == GDK_DELETE) {
    AppWindow* window = application_window(platform, target);
    if (!window || window->gtk_window() == GTK_WINDOW(gtk_widget_get_toplevel(grab))) {
      return false;
    }
    end_past_dialogs(platform, window->label());
    return true;
  }
  if (event->type != GDK_KEY_PRESS || application_window(platform, target)) return false;
  GtkWidget* dialog = target ? gtk_widget_get_toplevel(target) : nullptr;
  if (!GTK_IS_WINDOW(dialog)) return false;
  GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
  AppWindow* window = parent ? platform->window_of(GTK_WIDGET(parent)) : nullptr;
  if (!window) return false;
  if (is_chord_of(platform->menu(), MenuAction::kQuit, event->key)) {
    end_past_dialogs(platform, "");
    return true;
  }
  if (is_chord_of(platform->menu(), MenuAction::kCloseWindow, event->key)) {
    end_past_dialogs(platform, window->label());
    return true;
  }
  return false;
}

void handle_event(GdkEvent* event, gpointer) {
  // Only a grab keeps these events from their usual way.
  if (GtkWidget* grab = gtk_grab_get_current();
      grab && event->any.window &&
      (event->type == GDK_DELETE || event->type == GDK_KEY_PRESS)) {
    for (GtkPlatform* platform : platforms()) {
      if (escape(platform, event, grab)) return;
    }
  }
  gtk_main_do_event(event);
}

}  // namespace

void install_dialog_escape(GtkPlatform& platform) {
  if (platforms().empty()) gdk_event_handler_set(handle_event, nullptr, nullptr);
  platforms().push_back(&platform);
}

void forget_dialog_escape(GtkPlatform& platform) {
  std::erase(platforms(), &platform);
  if (platforms().empty()) {
    gdk_event_handler_set([](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr,
                          nullptr);
  }
}

}  // namespace tavix::gtk
