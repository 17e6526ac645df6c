#include "gtk/startup/session_instance.h"

#include <iostream>

#include "app/startup.h"
#include "gtk/startup/toolkit_environment.h"

namespace tavix::gtk {
namespace {

constexpr const char* kPresentAction = "present";

// What the launcher gave this start to tie its feedback and focus to the window it opens: a
// startup notification id on X11, an activation token on Wayland.
std::string launcher_startup_id() {
  for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
    const char* value = g_getenv(name);
    if (value && *value) return value;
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
  GObjectPtr<GSimpleAction> present(g_simple_action_new(kPresentAction, G_VARIANT_TYPE_STRING));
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
  g_action_group_activate_action(G_ACTION_GROUP(application), kPresentAction,
                                 g_variant_new_string(launcher_startup_id().c_str()));
  // The request is only queued: it must leave before the process ends.
  if (bus) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  instance->forwarded_ = true;
  return instance;
}

SessionInstance::~SessionInstance() {
  // A request already on its way finds no action rather than this gone instance.
  g_action_map_remove_action(G_ACTION_MAP(application_.get()), kPresentAction);
}

void SessionInstance::on_present(GSimpleAction*, GVariant* startup_id, gpointer data) {
  auto* self = static_cast<SessionInstance*>(data);
  if (!self->platform_) return;
  AppWindow* window = self->platform_->window(kMainWindowLabel);
  if (!window) return;
  // The id carries the time of the user's launch, which lets the window manager give the
  // window the focus, and ends the desktop's launch feedback for that start.
  if (const gchar* id = g_variant_get_string(startup_id, nullptr); *id) {
    gtk_window_set_startup_id(window->gtk_window(), id);
  }
  if (window->is_minimized()) gtk_window_deiconify(window->gtk_window());
  self->platform_->activate();
}

}  // namespace tavix::gtk
