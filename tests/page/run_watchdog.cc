/*
 * Arms a one-shot GLib timer whose callback quits the innermost GTK main loop; `fired_` tells the
 * destructor that the source has already removed itself.
 */
#include "run_watchdog.h"

#include <gtk/gtk.h>

namespace tavix::test {

RunWatchdog::RunWatchdog(std::chrono::seconds limit)
    : source_(g_timeout_add_seconds(static_cast<guint>(limit.count()), on_limit, this)) {}

RunWatchdog::~RunWatchdog() {
  if (!fired_) g_source_remove(source_);
}

gboolean RunWatchdog::on_limit(gpointer data) {
  auto* self = static_cast<RunWatchdog*>(data);
  self->fired_ = true;
  if (gtk_main_level() > 0) gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace tavix::test
