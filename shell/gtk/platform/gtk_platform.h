// The GTK 3 + WebKitGTK 4.1 platform: one ephemeral web context for every window, the private
// scheme answered by the requesting window's page server, downloads refused, outside addresses
// handed to the desktop's default handler. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/platform.h"
#include "gtk/gobject_ptr.h"
#include "gtk/window/app_window.h"

namespace tavix::gtk {

class GtkPlatform final : public Platform {
 public:
  using Opener = std::function<void(const std::string& address)>;

  // Opens the default display (GTK initialised, or an error naming why not). `opener` replaces
  // the desktop's default handler, e.g. to record addresses in tests.
  static Result<std::unique_ptr<GtkPlatform>> create(Opener opener = {});
  ~GtkPlatform() override;
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;

  void set_appearance(Theme theme) override;
  void install_menu(const Menu& menu) override;
  Result<PlatformWindow*> create_window(const WindowConfig& config, const WebContent& content,
                                        const std::string& address) override;
  PlatformWindow* find_window(std::string_view label) override { return window(label); }
  void activate() override;
  void open_outside(const std::string& address) override;
  void run() override;

  AppWindow* window(std::string_view label) const;
  // The open window whose toplevel is `toplevel`, if any.
  AppWindow* window_of(GtkWidget* toplevel) const;
  WebKitWebContext* web_context() const { return context_.get(); }
  const Menu* menu() const { return menu_ ? &*menu_ : nullptr; }
  // Ends the application: every window closes and run() returns.
  void quit();

  // Called by a window whose toplevel has been destroyed.
  void window_closed();

 private:
  explicit GtkPlatform(Opener opener);

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_download(WebKitWebContext*, WebKitDownload* download, gpointer);
  static gboolean forget_closed(gpointer self);

  Opener opener_;
  GObjectPtr<WebKitWebContext> context_;
  std::optional<Menu> menu_;
  std::vector<std::unique_ptr<AppWindow>> windows_;
  bool running_ = false;
  guint cleanup_source_ = 0;
};

}  // namespace tavix::gtk
