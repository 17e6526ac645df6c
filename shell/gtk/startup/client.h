// The client in the process that builds it: the allocator's setting, the client's identity on
// the desktop, the GTK platform and the application, started as the program starts it. The
// program, the snapshot command, the benchmarks and the tests all build it here, passing only
// what they swap, so that none of them runs a client wired differently from the one users start.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/startup.h"
#include "core/asset_store.h"
#include "core/result.h"
#include "gtk/platform/gtk_platform.h"

namespace tavix::gtk {

struct ClientOptions {
  // The pages served; the ones built into the client when null. Must outlive the client.
  const AssetStore* assets = nullptr;
  // Replaces the desktop's default handler for outside addresses.
  GtkPlatform::Opener opener = {};
  // Takes the page server's fallback line; standard error when null. Must outlive the client.
  std::ostream* log = nullptr;
  // A script every page gets at document start, after the shell's own.
  std::string document_start_script = {};
  // Off: nothing is shown yet (no appearance, menu, window or start-up hook), for callers
  // that open windows of their own.
  bool start = true;
};

class Client {
 public:
  // Builds the client and, unless asked not to, starts it: its appearance, its menu, every
  // configured window, then the start-up hook. An error opening the display or starting comes
  // back.
  static Result<std::unique_ptr<Client>> create(ClientOptions options = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  GtkPlatform& platform() const { return *platform_; }
  Application& application() const { return *application_; }
  // The main window; null before start or once it has closed.
  AppWindow* main_window() const;
  // Turns the event loop until the last window closes or the application quits.
  void run() { application_->run(); }

 private:
  Client() = default;

  std::unique_ptr<GtkPlatform> platform_;
  std::unique_ptr<Application> application_;  // goes before the platform it uses
};

}  // namespace tavix::gtk
