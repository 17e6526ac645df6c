/*
 * Sits between GTK's button events and the web view, and lets a filter decide which presses and
 * releases the page gets. Activation of the window gives the filter a timestamp, and each later
 * press is judged by its button, its time and whether the window is active. Both widgets are
 * borrowed, so the handlers must be gone before either pointer goes stale.
 */
#include "gtk/window/activating_click_guard.h"

#include "gtk/window/x11_window_manager.h"

namespace tavix::gtk {

ActivatingClickGuard::ActivatingClickGuard(GtkWindow* window, WebKitWebView* view)
    : window_(window), view_(GTK_WIDGET(view)) {
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(on_activity_changed), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_button_release), this);
  // The window's destruction takes the view with it, before this guard goes.
  g_signal_connect(view_, "destroy", G_CALLBACK(on_view_destroyed), this);
}

ActivatingClickGuard::~ActivatingClickGuard() { disconnect(); }

void ActivatingClickGuard::disconnect() {
  // A null view_ marks the guard as disconnected, so the destructor does nothing after the view's
  // destruction has already come through here.
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  window_ = nullptr;
  view_ = nullptr;
}

void ActivatingClickGuard::on_activity_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<ActivatingClickGuard*>(data);
  if (gtk_window_is_active(self->window_)) {
    // Only gaining activity is reported; the same signal also fires when it is lost.
    self->filter_.activated(activation_time(GTK_WIDGET(self->window_)));
  }
}

gboolean ActivatingClickGuard::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<ActivatingClickGuard*>(data);
  // TRUE ends the signal's emission before the web view's own handler, so the page never sees the
  // press.
  return self->filter_.hold_back_press(event->button, event->time,
                                       gtk_window_is_active(self->window_));
}

gboolean ActivatingClickGuard::on_button_release(GtkWidget*, GdkEventButton* event,
                                                 gpointer data) {
  return static_cast<ActivatingClickGuard*>(data)->filter_.hold_back_release(event->button);
}

void ActivatingClickGuard::on_view_destroyed(GtkWidget*, gpointer data) {
  static_cast<ActivatingClickGuard*>(data)->disconnect();
}

}  // namespace tavix::gtk
