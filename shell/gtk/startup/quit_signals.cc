/*
 * Watches the quitting signals as GLib main loop sources, so that on_signal runs from the loop and
 * may call GTK, which a raw signal handler may not.
 */
#include "gtk/startup/quit_signals.h"

#include <glib-unix.h>
#include <signal.h>

#include "gtk/window/dialog_escape.h"

namespace tavix::gtk {
namespace {

bool ignored(int signal_number) {
  // With a null new action sigaction only reads the current one.
  struct sigaction current = {};
  return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

QuitSignals::QuitSignals(GtkPlatform& platform) : platform_(platform) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    if (ignored(signal_number)) continue;
    sources_.push_back(g_unix_signal_add(signal_number, on_signal, this));
  }
}

QuitSignals::~QuitSignals() { stop_watching(); }

void QuitSignals::stop_watching() {
  // GLib gives a signal its default action back once nothing watches it.
  for (guint source : sources_) g_source_remove(source);
  // Emptied so that the destructor, running after a signal, does not remove the same sources
  // twice.
  sources_.clear();
}

gboolean QuitSignals::on_signal(gpointer data) {
  auto* self = static_cast<QuitSignals*>(data);
  self->stop_watching();
  quit_past_dialogs(self->platform_);
  return G_SOURCE_REMOVE;
}

}  // namespace tavix::gtk
