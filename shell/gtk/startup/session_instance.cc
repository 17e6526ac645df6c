#include "gtk/startup/session_instance.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <iostream>
#include <utility>

#include "app/startup.h"
#include "gtk/startup/toolkit_environment.h"

namespace tavix::gtk {
namespace {

constexpr const char* kPresentAction = "present";
// The launcher's ids, under the names GTK's own applications hand them over by.
constexpr const char* kActivationToken = "activation-token";
constexpr const char* kStartupId = "desktop-startup-id";

// What the launcher gave this start to tie its feedback and focus to the window it opens: an
// xdg-activation token for Wayland, a startup notification id for X11. A launcher may set
// either or both, and a start from a terminal may inherit a stale one of the other session's;
// the running client picks the one its display takes.
GVariant* launcher_ids() {
  GVariantBuilder ids;
  g_variant_builder_init(&ids, G_VARIANT_TYPE_VARDICT);
  for (const auto& [variable, key] : {std::pair{"XDG_ACTIVATION_TOKEN", kActivationToken},
                                      std::pair{"DESKTOP_STARTUP_ID", kStartupId}}) {
    const char* value = g_getenv(variable);
    if (value && *value) g_variant_builder_add(&ids, "{sv}", key, g_variant_new_string(value));
  }
  return g_variant_builder_end(&ids);
}

bool on_wayland(GtkWindow* window) {
#ifdef GDK_WINDOWING_WAYLAND
  return GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)));
#else
  (void)window;
  return false;
#endif
}

// The launcher's id for this display, the other one when it gave only that; empty when none.
std::string id_for(GtkWindow* window, GVariant* ids) {
  const char* order[] = {kStartupId, kActivationToken};
  if (on_wayland(window)) std::swap(order[0], order[1]);
  for (const char* key : order) {
    const char* value = nullptr;
    if (g_variant_lookup(ids, key, "&s", &value) && *value) return value;
  }
  return {};
}

}  // namespace

std::unique_ptr<SessionInstance> SessionInstance::claim(const std::string& application_id) {
  settle_toolkit_environment();
  std::unique_ptr<SessionInstance> instance(new SessionInstance(
      g_application_new(application_id.c_str(), G_APPLICATION_DEFAULT_FLAGS)));
  GApplication* application = instance->application_.get();
  // The action is in place before the name is taken, so that a start that finds the name can
  // always call it.
  GObjectPtr<GSimpleAction> present(g_simple_action_new(kPresentAction, G_VARIANT_TYPE_VARDICT));
  g_signal_connect(present.get(), "activate", G_CALLBACK(on_present), instance.get());
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(present.get()));

  // Without a session bus GLib registers the application as a local one, and this is the
  // client. An error means a bus that would not serve the name: the client runs on its own.
  GErrorPtr error;
  if (!g_application_register(application, nullptr, error.out())) {
    std::cerr << "tavix: " << error.message() << '\n';
    return instance;
  }
  GDBusConnection* bus = g_application_get_dbus_connection(application);
  if (!g_application_get_is_remote(application)) {
    // The window is the user's to close: a session bus that goes away costs only this service.
    if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return instance;
  }
  g_action_group_activate_action(G_ACTION_GROUP(application), kPresentAction, launcher_ids());
  // The request is only queued: it must leave before the process ends.
  if (bus) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  instance->forwarded_ = true;
  return instance;
}

SessionInstance::~SessionInstance() {
  // A request already on its way finds no action rather than this gone instance.
  g_action_map_remove_action(G_ACTION_MAP(application_.get()), kPresentAction);
}

void SessionInstance::on_present(GSimpleAction*, GVariant* ids, gpointer data) {
  auto* self = static_cast<SessionInstance*>(data);
  if (!self->platform_) return;
  AppWindow* window = self->platform_->window(kMainWindowLabel);
  if (!window) return;
  // The id lets the desktop give the window the focus, and ends its launch feedback for that
  // start: on X11 it carries the time of the user's launch; on Wayland GTK spends the token on
  // the window's next activation, where a token it asked for itself, without a user's input,
  // would not be granted.
  if (const std::string id = id_for(window->gtk_window(), ids); !id.empty()) {
    gtk_window_set_startup_id(window->gtk_window(), id.c_str());
  }
  if (window->is_minimized()) gtk_window_deiconify(window->gtk_window());
  self->platform_->activate();
}

}  // namespace tavix::gtk
