/*
 * Reacts to the end of a view's web process. on_terminated notes the page's address, settles on a
 * step, logs it, and then either loads the page again or shows the bar. A response to the bar
 * takes the same path through load_again, so the address noted at the last exit is what comes
 * back.
 */
#include "gtk/web_content/web_process_recovery.h"

#include "app/page_bars.h"
#include "gtk/web_content/page_bar.h"

namespace tavix::gtk {
namespace {

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "terminated by API";
  }
  // Reached only by a value the switch does not name.
  return "unknown";
}

}  // namespace

WebProcessRecovery::WebProcessRecovery(WebKitWebView* view, std::ostream& log,
                                       WebProcessRestarts::Clock clock)
    : view_(view), log_(log), restarts_(std::move(clock)) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  // Connected whether or not a bar can be added, since reloading does not need one.
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_terminated), this);
  bar_ = add_page_bar(view_, GTK_MESSAGE_WARNING, kWebProcessGaveUpMessage,
                      {{kWebProcessTryAgain, GTK_RESPONSE_ACCEPT}});
  if (bar_) g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);
}

WebProcessRecovery::~WebProcessRecovery() {
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  if (bar_) g_signal_handlers_disconnect_by_data(bar_, this);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

// Hides the bar first, so it does not stand above the page it has just brought back. With no
// address noted yet, nothing is loaded.
void WebProcessRecovery::load_again() {
  if (bar_ && view_) hide_page_bar(bar_, view_);
  if (view_ && !page_.empty()) webkit_web_view_load_uri(view_, page_.c_str());
}

void WebProcessRecovery::on_terminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<WebProcessRecovery*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  // A null address leaves the one from an earlier exit in place.
  if (uri) self->page_ = uri;
  // Ended by the client itself (the user chose to reload a page that stopped answering): no
  // fault of the page, and no count against it.
  const WebProcessRestarts::Step step = reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API
                                            ? WebProcessRestarts::Step::kReload
                                            : self->restarts_.on_exit();
  // std::endl flushes, so the line is out before the reload starts.
  self->log_ << web_process_exit_line(reason_text(reason), self->page_, step) << std::endl;
  // With any other step nothing loads by itself; the page waits for the user's answer to the bar.
  if (step == WebProcessRestarts::Step::kReload) {
    self->load_again();
  } else if (self->bar_) {
    gtk_widget_show(self->bar_);
  }
}

// The response id is not looked at, and restarts_ is not told of the retry, so its earlier record
// stands when the process next ends.
void WebProcessRecovery::on_response(GtkInfoBar*, gint, gpointer data) {
  auto* self = static_cast<WebProcessRecovery*>(data);
  self->load_again();
}

}  // namespace tavix::gtk
