/*
 * Adds the sheets at once, then keeps one heap record shared by a settings signal, an idle
 * callback and a weak reference on the manager. The signal only queues the callback, which adds
 * the sheets again; the weak reference frees the record.
 */
#include "gtk/web_content/motion_setting.h"

#include "gtk/web_content/user_content.h"

namespace tavix::gtk {
namespace {

struct Sheets {
  WebKitUserContentManager* manager;  // weak: this goes with it
  std::vector<std::string> sources;
  gulong handler = 0;
  guint pending = 0;
};

void add_all(const Sheets& sheets) {
  for (const std::string& source : sheets.sources) add_user_style_sheet(sheets.manager, source);
}

gboolean add_again(gpointer data) {
  auto* sheets = static_cast<Sheets*>(data);
  sheets->pending = 0;
  // Clears every style sheet the manager holds, so one added to it elsewhere would not come back.
  webkit_user_content_manager_remove_all_style_sheets(sheets->manager);
  add_all(*sheets);
  return G_SOURCE_REMOVE;
}

void on_setting(GObject*, GParamSpec*, gpointer data) {
  auto* sheets = static_cast<Sheets*>(data);
  // After every handler of the change, the engine's own among them.
  if (!sheets->pending) sheets->pending = g_idle_add(add_again, sheets);
}

void on_manager_gone(gpointer data, GObject*) {
  auto* sheets = static_cast<Sheets*>(data);
  // The settings object can outlive the manager, so the handler and a queued callback must both go
  // before the record they point to.
  g_signal_handler_disconnect(gtk_settings_get_default(), sheets->handler);
  if (sheets->pending) g_source_remove(sheets->pending);
  delete sheets;
}

}  // namespace

void add_style_sheets_anew_on_motion_setting(WebKitUserContentManager* manager,
                                             std::vector<std::string> sheets) {
  auto* kept = new Sheets{manager, std::move(sheets)};
  add_all(*kept);
  kept->handler = g_signal_connect(gtk_settings_get_default(), "notify::gtk-enable-animations",
                                   G_CALLBACK(on_setting), kept);
  g_object_weak_ref(G_OBJECT(manager), on_manager_gone, kept);
}

}  // namespace tavix::gtk
