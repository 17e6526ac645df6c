// Start-up of the client: build the windows from the configuration, then run the start-up hook
// that retitles, maximises and focuses the main window. Portable; the platform does the rest.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/menu.h"
#include "app/page_bridge.h"
#include "app/platform.h"
#include "core/asset_store.h"
#include "core/config.h"
#include "core/page_server.h"
#include "core/result.h"

namespace tavix {

// The application context and everything the windows talk to. Built once; read-only after.
class Application {
 public:
  // `platform`, `assets` and `log` must outlive the application. `log` takes the page server's
  // one fallback line and the page bridge's refusals of addresses too long to open.
  // `extra_scripts` run at document start after the shell's own.
  Application(Platform& platform, Config config, const AssetStore& assets, std::ostream& log,
              std::vector<std::string> extra_scripts = {});

  // Appearance, menu, every configured window (centred, its web view given the page server,
  // the shell's page script and the page bridge), then the start-up hook. An error from the
  // hook comes back as a setup error carrying the hook's message.
  Status start();

  void run() { platform_.run(); }

  const Config& config() const { return config_; }
  // The menu start() installs.
  Menu menu() const;
  // What every window's web view is given; reused by tools that open windows of their own.
  WebContent web_content() const;

 private:
  Platform& platform_;
  const Config config_;
  PageServer server_;
  PageBridge bridge_;
  const std::vector<std::string> extra_scripts_;
};

// Finds "main" (else "主窗口不存在"), sets its title (an error comes back unchanged), then
// maximises it unless it is maximised already and focuses it unless it is minimised.
Status start_up_hook(Platform& platform, const std::string& title);

// Why no window could be opened, as a sentence the user can act on: the displays the client
// tried (an X display from DISPLAY, a Wayland one from WAYLAND_DISPLAY; empty when not set), or
// that none was set, and that none could be opened.
std::string no_display_message(std::string_view x_display, std::string_view wayland_display);

// Writes "启动 TAVIX 智能获客系统桌面客户端失败: " and the error's diagnostic, then aborts
// without a core file.
[[noreturn]] void fail_start_up(const Error& error, std::ostream& err);

}  // namespace tavix
