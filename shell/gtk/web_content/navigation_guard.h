// Keeps a window's web view on the application's own pages. A navigation anywhere else is
// refused, and handed to the outside opener (which applies the open pattern) when the user
// asked for it: a click or key on a link, or "Open Link" / "Open Link in New Window" in the
// context menu of an outside link. The context menu offers no "Download Linked File". Also
// notes each click and key press in the page as a user action, and forgets it when a new page
// comes in. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "app/user_activation.h"

namespace tavix::gtk {

class NavigationGuard {
 public:
  using OpenOutside = std::function<void(const std::string& address)>;

  // `activation` must outlive the guard.
  NavigationGuard(WebKitWebView* view, UserActivation& activation, OpenOutside open_outside);
  ~NavigationGuard();
  NavigationGuard(const NavigationGuard&) = delete;
  NavigationGuard& operator=(const NavigationGuard&) = delete;

 private:
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult* hit, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton*, gpointer self);
  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  WebKitWebView* view_;  // weak: cleared when the view goes
  UserActivation& activation_;
  OpenOutside open_outside_;
};

}  // namespace tavix::gtk
