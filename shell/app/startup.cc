/*
 * Wires the page server and the page bridge to the windows and brings those windows up. start()
 * creates one window per configured record, handing it the callbacks, scripts and style sheets
 * that web_content() gathers. start_up_hook() then looks the main window up by its label, so it
 * has to run after the windows are created. Failures travel back as Status values, and
 * fail_start_up() is where the process ends.
 */
#include "app/startup.h"

#include <cstdlib>

#include "app/shell_scripts.h"
#include "core/core_dump.h"

namespace tavix {

// server_ and bridge_ are built from config_, not from the moved-from parameter, so config_ must
// stay declared ahead of them: members initialise in declaration order.
Application::Application(Platform& platform, Config config, const AssetStore& assets,
                         std::ostream& log, std::vector<std::string> extra_scripts)
    : platform_(platform),
      config_(std::move(config)),
      server_(assets, config_.security, log),
      bridge_(config_, platform, log),
      extra_scripts_(std::move(extra_scripts)) {}

WebContent Application::web_content() const {
  WebContent content{
      [this](std::string_view url) { return server_.handle(url); },
      {shell_page_script(), keyboard_access_script(), collector_pacing_script()},
      [this](const PageMessage& message) { return bridge_.handle(message); },
      {focus_ring_style_sheet(), reduced_motion_style_sheet(), print_style_sheet()},
  };
  content.document_start_scripts.insert(content.document_start_scripts.end(),
                                        extra_scripts_.begin(), extra_scripts_.end());
  return content;
}

Menu Application::menu() const {
  return application_menu(config_.package, config_.packaging, config_.package.name);
}

Status Application::start() {
  bool first = true;
  for (const WindowConfig& record : config_.windows) {
    // Appearance and menu are set once, before the first window is created; a theme on a later
    // record is not applied here.
    if (first) {
      if (record.theme) platform_.set_appearance(*record.theme);
      platform_.install_menu(menu());
      first = false;
    }
    Result<PlatformWindow*> created =
        platform_.create_window(record, web_content(), first_address(record.start_page));
    if (!created) return created.error();
  }
  Status hooked = start_up_hook(platform_, main_window_title(config_.package));
  if (!hooked) return Error::Setup(hooked.error().message());
  return OkStatus();
}

Status start_up_hook(Platform& platform, const std::string& title) {
  PlatformWindow* window = platform.find_window(kMainWindowLabel);
  if (!window) return Error::Window("主窗口不存在");
  if (Status titled = window->set_title(title); !titled) return titled;
  if (!window->is_maximized()) window->maximize();
  if (!window->is_minimized()) {
    window->present();
    platform.activate();
  }
  return OkStatus();
}

std::string no_display_message(std::string_view x_display, std::string_view wayland_display) {
  constexpr std::string_view kWhatToDo = "请在图形桌面中启动，或将 DISPLAY 设为正在运行的显示。";
  if (x_display.empty() && wayland_display.empty()) {
    return "没有设置显示（DISPLAY 和 WAYLAND_DISPLAY 均为空），无法打开窗口。" +
           std::string(kWhatToDo);
  }
  std::string tried;
  // With "wayland-0" and ":0" this builds “wayland-0”（WAYLAND_DISPLAY）和“:0”（DISPLAY）; with one of
  // them empty, the joining word is left out.
  if (!wayland_display.empty()) tried += "“" + std::string(wayland_display) + "”（WAYLAND_DISPLAY）";
  if (!wayland_display.empty() && !x_display.empty()) tried += "和";
  if (!x_display.empty()) tried += "“" + std::string(x_display) + "”（DISPLAY）";
  return "无法打开显示" + tried + "，没有可用的显示来打开窗口。" + std::string(kWhatToDo);
}

void fail_start_up(const Error& error, std::ostream& err) {
  // std::endl flushes the line, which matters because abort() need not flush open streams.
  err << "启动 TAVIX 智能获客系统桌面客户端失败: " << error.diagnostic() << std::endl;
  // The failure is the surroundings' (no display, a broken setup), and the line says it all.
  forgo_core_dump();
  std::abort();
}

}  // namespace tavix
