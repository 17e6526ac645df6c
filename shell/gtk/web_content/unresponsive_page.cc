/*
 * Shows and hides a warning bar as WebKit reports the page's process unresponsive or responsive
 * again. The bar also goes when the process ends or the user answers it. Choosing to reload only
 * ends the process; loading the page again is left to whoever handles "web-process-terminated", as
 * WebProcessRecovery does.
 */
#include "gtk/web_content/unresponsive_page.h"

#include "app/page_bars.h"
#include "gtk/web_content/page_bar.h"

namespace tavix::gtk {
namespace {

// GTK's own response ids are negative, so neither value can be mistaken for one of them.
enum Response { kWait = 1, kReload = 2 };

}  // namespace

UnresponsivePage::UnresponsivePage(WebKitWebView* view) : view_(view) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  bar_ = add_page_bar(view_, GTK_MESSAGE_WARNING, kPageNotRespondingMessage,
                      {{kPageWait, kWait}, {kPageReload, kReload}});
  // Without a bar nothing is connected, so the handlers can use bar_ unchecked.
  if (!bar_) return;
  g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(on_responsiveness),
                   this);
  // A page whose process ended is no longer the one that stopped answering.
  g_signal_connect_swapped(view_, "web-process-terminated", G_CALLBACK(on_ended), this);
}

UnresponsivePage::~UnresponsivePage() {
  // A null view_ means the view is finalized and its connections went with it.
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  if (bar_) g_signal_handlers_disconnect_by_data(bar_, this);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void UnresponsivePage::on_responsiveness(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<UnresponsivePage*>(data);
  if (!self->view_) return;
  if (webkit_web_view_get_is_web_process_responsive(self->view_)) {
    hide_page_bar(self->bar_, self->view_);
  } else {
    gtk_widget_show(self->bar_);
  }
}

// Connected swapped, so `data` comes first and the signal's own arguments are ignored.
void UnresponsivePage::on_ended(gpointer data) {
  auto* self = static_cast<UnresponsivePage*>(data);
  if (self->view_) hide_page_bar(self->bar_, self->view_);
}

void UnresponsivePage::on_response(GtkInfoBar*, gint response, gpointer data) {
  auto* self = static_cast<UnresponsivePage*>(data);
  if (!self->view_) return;
  // Either answer hides the bar. After kWait it returns only when the process is next reported
  // unresponsive.
  hide_page_bar(self->bar_, self->view_);
  // The page's process is ended, and the page loaded again in a fresh one, as after a crash.
  if (response == kReload) webkit_web_view_terminate_web_process(self->view_);
}

}  // namespace tavix::gtk
