/*
 * Gathers window activity and power-saver state into rest_ and passes on to the page what comes
 * out. Signal handlers feed rest_, and tell_page is called when a setter returns a value; on_load
 * repeats the resting state to a new page. The view, its window and the power monitor can go at
 * different times, so each has its own connections, undone separately.
 */
#include "gtk/web_content/page_rest_feed.h"

#include "app/shell_scripts.h"
#include "gtk/web_content/user_content.h"

namespace tavix::gtk {

PageRestFeed::PageRestFeed(WebKitWebView* view)
    : view_(view), power_(g_power_profile_monitor_dup_default()) {
  g_signal_connect(view_, "hierarchy-changed", G_CALLBACK(on_hierarchy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load), this);
  g_signal_connect(view_, "destroy", G_CALLBACK(on_view_destroyed), this);
  if (power_) {
    g_signal_connect(power_.get(), "notify::power-saver-enabled", G_CALLBACK(on_power_saver),
                     this);
    // Any change returned here is not passed on; a page that loads while resting is told by
    // on_load.
    rest_.set_power_saver(g_power_profile_monitor_get_power_saver_enabled(power_.get()));
  }
  // A view already in a window may get no "hierarchy-changed", so the window is looked up at once.
  watch_window();
}

// The handlers hold a bare `this`, so each connection still in place must go before the object
// does.
PageRestFeed::~PageRestFeed() {
  if (power_) g_signal_handlers_disconnect_by_data(power_.get(), this);
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  if (view_) g_signal_handlers_disconnect_by_data(view_, this);
}

// The view is put into its window after it is made, and could move to another.
void PageRestFeed::watch_window() {
  // For a view in no window the toplevel is some other widget, perhaps the view itself, hence the
  // type check.
  GtkWidget* top = view_ ? gtk_widget_get_toplevel(GTK_WIDGET(view_)) : nullptr;
  GtkWindow* window = top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  // The hierarchy can change within the same window; returning here keeps the handler from being
  // connected twice.
  if (window == window_) return;
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  window_ = window;
  if (!window_) return;
  // GLib sets window_ to null when the window is finalized. The weak pointer is tied to this
  // field, so it must be removed before the field is given another window.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(on_window_active), this);
  // Takes in the new window's present state, since the signal comes only with the next change.
  on_window_active(G_OBJECT(window_), nullptr, this);
}

// Does nothing once the view is destroyed, as the window and the power monitor can still report
// changes after that.
void PageRestFeed::tell_page(bool rest) {
  if (!view_) return;
  const std::string body = rest_function_body();
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  // The engine passes strings to the function, not booleans.
  g_variant_dict_insert(&arguments, "state", "s", rest ? "rest" : "use");
  // The engine only reads the arguments: the floating reference is ours to drop.
  GVariant* values = g_variant_ref_sink(g_variant_dict_end(&arguments));
  // Runs in the script world where WebContentView puts the endless animations script, as another
  // world could not see its state. With no callback, a failure goes unnoticed here.
  webkit_web_view_call_async_javascript_function(view_, body.c_str(), -1, values,
                                                 kShellScriptWorld, nullptr, nullptr, nullptr,
                                                 nullptr);
  g_variant_unref(values);
}

void PageRestFeed::on_hierarchy(GtkWidget*, GtkWidget*, gpointer data) {
  static_cast<PageRestFeed*>(data)->watch_window();
}

void PageRestFeed::on_window_active(GObject* window, GParamSpec*, gpointer data) {
  auto* self = static_cast<PageRestFeed*>(data);
  const std::optional<bool> rest =
      self->rest_.set_window_active(gtk_window_is_active(GTK_WINDOW(window)));
  // An empty optional means there is nothing to tell the page.
  if (rest) self->tell_page(*rest);
}

void PageRestFeed::on_power_saver(GObject* monitor, GParamSpec*, gpointer data) {
  auto* self = static_cast<PageRestFeed*>(data);
  const std::optional<bool> rest = self->rest_.set_power_saver(
      g_power_profile_monitor_get_power_saver_enabled(G_POWER_PROFILE_MONITOR(monitor)));
  if (rest) self->tell_page(*rest);
}

// Every new page starts in use; it is told as soon as it is there, and again once loaded should
// its scripts not have started by then.
void PageRestFeed::on_load(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<PageRestFeed*>(data);
  const bool new_page = event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED;
  if (new_page && self->rest_.resting()) self->tell_page(true);
}

void PageRestFeed::on_view_destroyed(GtkWidget* view, gpointer data) {
  auto* self = static_cast<PageRestFeed*>(data);
  // Once view_ is null the destructor no longer reaches the view, so its connections are undone
  // here.
  g_signal_handlers_disconnect_by_data(view, self);
  self->view_ = nullptr;
}

}  // namespace tavix::gtk
