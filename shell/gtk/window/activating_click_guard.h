// Keeps the click that only activates a window from its web view's page (the policy is in
// app/activating_click.h). Connected to the window and the view while it lives, or until the
// view is destroyed.
#pragma once

#include <webkit2/webkit2.h>

#include "app/activating_click.h"

namespace tavix::gtk {

class ActivatingClickGuard {
 public:
  ActivatingClickGuard(GtkWindow* window, WebKitWebView* view);
  ~ActivatingClickGuard();
  ActivatingClickGuard(const ActivatingClickGuard&) = delete;
  ActivatingClickGuard& operator=(const ActivatingClickGuard&) = delete;

 private:
  void disconnect();

  static void on_activity_changed(GObject*, GParamSpec*, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton* event, gpointer self);
  static void on_view_destroyed(GtkWidget*, gpointer self);

  GtkWindow* window_;
  GtkWidget* view_;
  ActivatingClickFilter filter_;
};

}  // namespace tavix::gtk
