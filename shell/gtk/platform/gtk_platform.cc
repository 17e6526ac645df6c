#include "gtk/platform/gtk_platform.h"

#include <algorithm>
#include <cstdint>

#include "app/page_memory.h"
#include "app/startup.h"

#include "gtk/menu/menu_bar.h"
#include "gtk/window/dialog_escape.h"
extern "C" {
#include "icon_resources.h"
}
#include "gtk/platform/scheme_reply.h"
#include "gtk/startup/toolkit_environment.h"
#include "window_icons.h"

namespace tavix::gtk {
namespace {

const std::string kScheme(kAppScheme);

void open_with_default_handler(const std::string& address) {
  // The handler is the user's program: it starts in the user's environment, not in the one
  // the client settled for itself.
  GObjectPtr<GdkAppLaunchContext> context(
      gdk_display_get_app_launch_context(gdk_display_get_default()));
  GAppLaunchContext* launch = G_APP_LAUNCH_CONTEXT(context.get());
  for (const SettledVariable& variable : settled_variables()) {
    if (variable.before) {
      g_app_launch_context_setenv(launch, variable.name.c_str(), variable.before->c_str());
    } else {
      g_app_launch_context_unsetenv(launch, variable.name.c_str());
    }
  }
  // GIO hands the address, as one argument, to the handler registered for its scheme; no shell
  // ever sees it. A missing handler is the user's desktop's business: nothing to report.
  g_app_info_launch_default_for_uri_async(address.c_str(), launch, nullptr, nullptr, nullptr);
}

// The engine ends a page's process once it holds more than the machine can spare for it (see
// page_memory.h). Its own default never ends one, and looks every 30 s: time enough for a page
// that keeps allocating to take many gigabytes. Each look costs the page's process a read of its
// memory map, 15-30 ms for the console, and it is most of what a resting page costs: every 3 s
// it kept a page whose window the user had left at 0.6-1.4 % of a core; every 10 s, 0.1-0.5 %,
// and a runaway page gets no more than those seconds' allocations past the limit. The
// thresholds at which the engine first frees what it can stay its own.
WebKitMemoryPressureSettings* new_memory_pressure_settings() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings,
                                                   page_memory_limit_mib(physical_memory_bytes()));
  webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
  webkit_memory_pressure_settings_set_poll_interval(settings, 10.0);
  return settings;
}

// A web context that writes nothing to disk (no cookies, cache or storage), treats the private
// scheme as a secure origin of its own and bounds its pages' memory.
WebKitWebContext* new_private_context(const char* scheme) {
  GObjectPtr<WebKitWebsiteDataManager> nothing_stored(webkit_website_data_manager_new_ephemeral());
  WebKitMemoryPressureSettings* memory = new_memory_pressure_settings();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                  nothing_stored.get(),
                                                  "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  return context;
}

// Every window of the application takes the icon in the sizes the desktop may ask for.
void install_window_icon() {
  tavix_icons_register_resource();
  GList* icons = nullptr;
  for (const char* path : kWindowIconResources) {
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path, nullptr)) {
      icons = g_list_append(icons, icon);
    }
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace

Result<std::unique_ptr<GtkPlatform>> GtkPlatform::create(Opener opener) {
  settle_toolkit_environment();
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* x_display = g_getenv("DISPLAY");
    const char* wayland_display = g_getenv("WAYLAND_DISPLAY");
    return Error::Window(no_display_message(x_display ? x_display : "",
                                            wayland_display ? wayland_display : ""));
  }
  // GTK capitalises the program name into the window class; desktop entries name it as it is.
  if (const char* name = g_get_prgname()) gdk_set_program_class(name);
  install_window_icon();
  return std::unique_ptr<GtkPlatform>(new GtkPlatform(std::move(opener)));
}

GtkPlatform::GtkPlatform(Opener opener)
    : opener_(opener ? std::move(opener) : Opener(open_with_default_handler)),
      context_(new_private_context(kScheme.c_str())) {
  webkit_web_context_register_uri_scheme(context_.get(), kScheme.c_str(), on_scheme_request, this,
                                         nullptr);
  g_signal_connect(context_.get(), "download-started", G_CALLBACK(on_download), nullptr);
  install_dialog_escape(*this);
}

GtkPlatform::~GtkPlatform() {
  forget_dialog_escape(*this);
  if (cleanup_source_) g_source_remove(cleanup_source_);
  windows_.clear();
  g_signal_handlers_disconnect_by_data(context_.get(), this);
}

void GtkPlatform::set_appearance(Theme theme) {
  GtkSettings* settings = gtk_settings_get_default();
  g_object_set(settings, "gtk-application-prefer-dark-theme", theme == Theme::kDark, nullptr);
  if (theme != Theme::kLight) return;
  // A desktop theme chosen by a dark name ("Adwaita-dark") gives way to its light form, or to
  // GTK's own light theme where there is none.
  gchar* current = nullptr;
  g_object_get(settings, "gtk-theme-name", &current, nullptr);
  GCharPtr name(current);
  if (!name.get()) return;
  const std::string light = light_theme_name(name.get());
  if (light != name.get()) g_object_set(settings, "gtk-theme-name", light.c_str(), nullptr);
}

void GtkPlatform::install_menu(const Menu& menu) {
  menu_ = without_actions(menu, actions_without_linux_meaning());
}

Result<PlatformWindow*> GtkPlatform::create_window(const WindowConfig& config,
                                                   const WebContent& content,
                                                   const std::string& address) {
  Result<std::unique_ptr<AppWindow>> created =
      AppWindow::create(*this, config, content, menu_ ? &*menu_ : nullptr, address);
  if (!created) return created.error();
  windows_.push_back(std::move(created).value());
  return windows_.back().get();
}

AppWindow* GtkPlatform::window(std::string_view label) const {
  for (const auto& window : windows_) {
    if (!window->closed() && window->label() == label) return window.get();
  }
  return nullptr;
}

AppWindow* GtkPlatform::window_of(GtkWidget* toplevel) const {
  for (const auto& window : windows_) {
    if (!window->closed() && GTK_WIDGET(window->gtk_window()) == toplevel) return window.get();
  }
  return nullptr;
}

void GtkPlatform::activate() {
  for (const auto& window : windows_) {
    if (!window->closed()) window->present();
  }
}

void GtkPlatform::open_outside(const std::string& address) { opener_(address); }

void GtkPlatform::run() {
  bool any_open = std::any_of(windows_.begin(), windows_.end(),
                              [](const auto& window) { return !window->closed(); });
  if (!any_open) return;
  running_ = true;
  gtk_main();
  running_ = false;
}

void GtkPlatform::quit() {
  for (const auto& window : windows_) {
    if (!window->closed()) window->close();
  }
}

void GtkPlatform::window_closed() {
  // The toplevel is still being torn down; forget it once GTK is done with it.
  if (!cleanup_source_) cleanup_source_ = g_idle_add(forget_closed, this);
}

gboolean GtkPlatform::forget_closed(gpointer data) {
  auto* self = static_cast<GtkPlatform*>(data);
  self->cleanup_source_ = 0;
  std::erase_if(self->windows_, [](const auto& window) { return window->closed(); });
  if (self->windows_.empty() && self->running_) gtk_main_quit();
  return G_SOURCE_REMOVE;
}

void GtkPlatform::on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* self = static_cast<GtkPlatform*>(data);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  for (const auto& window : self->windows_) {
    if (window->web_view() == view) {
      finish_scheme_request(request, window->answer(webkit_uri_scheme_request_get_uri(request)));
      return;
    }
  }
  finish_scheme_request(request, std::nullopt);
}

void GtkPlatform::on_download(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // Nothing is ever stored: a download a page starts ends before it has a destination.
  webkit_download_cancel(download);
}

}  // namespace tavix::gtk
