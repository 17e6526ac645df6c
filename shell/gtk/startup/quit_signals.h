// The signals that ask a program to end — SIGTERM (a session ending, `kill`), SIGINT (Ctrl+C in
// its terminal) and SIGHUP (its terminal gone) — end the client as its Quit does, past any
// dialog a page holds open, so that the windows close and their web processes end with them
// rather than outliving the client. A signal the client was started ignoring stays ignored
// (`nohup`). Once one has come, the next ends the process at once, should the quit not get
// through. Main thread only.
#pragma once

#include <glib.h>

#include <vector>

namespace tavix::gtk {

class GtkPlatform;

class QuitSignals {
 public:
  // Until destroyed; `platform` must outlive it.
  explicit QuitSignals(GtkPlatform& platform);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void stop_watching();
  static gboolean on_signal(gpointer self);

  GtkPlatform& platform_;
  std::vector<guint> sources_;
};

}  // namespace tavix::gtk
