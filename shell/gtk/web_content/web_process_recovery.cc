#include "gtk/web_content/web_process_recovery.h"

namespace tavix::gtk {
namespace {

const char* reason_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "terminated by API";
  }
  return "unknown";
}

GtkWidget* gave_up_bar() {
  GtkWidget* bar = gtk_info_bar_new();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), GTK_MESSAGE_WARNING);
  GtkWidget* text = gtk_label_new(std::string(kWebProcessGaveUpMessage).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), text);
  gtk_info_bar_add_button(GTK_INFO_BAR(bar), std::string(kWebProcessTryAgain).c_str(),
                          GTK_RESPONSE_ACCEPT);
  gtk_widget_show_all(bar);
  gtk_widget_set_no_show_all(bar, TRUE);  // the window's show_all leaves it hidden
  gtk_widget_hide(bar);
  return bar;
}

}  // namespace

WebProcessRecovery::WebProcessRecovery(WebKitWebView* view, std::ostream& log,
                                       WebProcessRestarts::Clock clock)
    : view_(view), log_(log), restarts_(std::move(clock)) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_terminated), this);
  GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(view_));
  if (!GTK_IS_BOX(box)) return;
  bar_ = gave_up_bar();
  g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);
  gtk_box_pack_start(GTK_BOX(box), bar_, FALSE, FALSE, 0);
  GValue position = G_VALUE_INIT;
  g_value_init(&position, G_TYPE_INT);
  gtk_container_child_get_property(GTK_CONTAINER(box), GTK_WIDGET(view_), "position", &position);
  gtk_box_reorder_child(GTK_BOX(box), bar_, g_value_get_int(&position));
}

WebProcessRecovery::~WebProcessRecovery() {
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  if (bar_) g_signal_handlers_disconnect_by_data(bar_, this);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void WebProcessRecovery::load_again() {
  if (bar_) gtk_widget_hide(bar_);
  if (view_ && !page_.empty()) webkit_web_view_load_uri(view_, page_.c_str());
}

void WebProcessRecovery::on_terminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* self = static_cast<WebProcessRecovery*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  if (uri) self->page_ = uri;
  const WebProcessRestarts::Step step = self->restarts_.on_exit();
  self->log_ << web_process_exit_line(reason_text(reason), self->page_, step) << std::endl;
  if (step == WebProcessRestarts::Step::kReload) {
    self->load_again();
  } else if (self->bar_) {
    gtk_widget_show(self->bar_);
  }
}

void WebProcessRecovery::on_response(GtkInfoBar*, gint, gpointer data) {
  auto* self = static_cast<WebProcessRecovery*>(data);
  self->load_again();
  // The button had the keyboard and is hidden now: the page shown again takes it back.
  if (self->view_) gtk_widget_grab_focus(GTK_WIDGET(self->view_));
}

}  // namespace tavix::gtk
