// Brings a window's page back when the web process behind it ends: one line on the log with
// the reason, then the same page in a fresh process; when it ends again within a minute, a bar
// above the page says so and offers to try again, rather than reloading in a loop. Nothing is
// lost: the client stores nothing. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <ostream>
#include <string>

#include "app/web_process_restarts.h"

namespace tavix::gtk {

class WebProcessRecovery {
 public:
  // `view` must already sit in a vertical GtkBox, where the bar goes above it. `log` must
  // outlive the recovery.
  WebProcessRecovery(WebKitWebView* view, std::ostream& log,
                     WebProcessRestarts::Clock clock = std::chrono::steady_clock::now);
  ~WebProcessRecovery();
  WebProcessRecovery(const WebProcessRecovery&) = delete;
  WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

 private:
  void load_again();

  static void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                            gpointer self);
  static void on_response(GtkInfoBar*, gint, gpointer self);

  WebKitWebView* view_;  // weak: cleared when the view goes
  GtkWidget* bar_ = nullptr;  // owned by the view's box
  std::ostream& log_;
  WebProcessRestarts restarts_;
  std::string page_;
};

}  // namespace tavix::gtk
