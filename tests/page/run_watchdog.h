// A bound on a test's run of the GTK main loop (the client's run(), or gtk_main() itself): a
// regression that keeps the loop running fails the test in bounded time instead of hanging the
// suite until its own timeout.
#pragma once

#include <glib.h>

#include <chrono>

namespace tavix::test {

class RunWatchdog {
 public:
  // From now on, a main loop still running after `limit` is ended (gtk_main_quit).
  explicit RunWatchdog(std::chrono::seconds limit);
  ~RunWatchdog();
  RunWatchdog(const RunWatchdog&) = delete;
  RunWatchdog& operator=(const RunWatchdog&) = delete;

  // Whether the loop had to be ended: the run it bounded did not end by itself.
  bool fired() const { return fired_; }

 private:
  static gboolean on_limit(gpointer data);

  guint source_ = 0;
  bool fired_ = false;
};

}  // namespace tavix::test
