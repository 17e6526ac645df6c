// The windowing layer that the portable start-up logic drives. One backend per desktop system
// implements it (shell/gtk/ today); nothing above this interface knows which one runs.
// Everything here is called on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/menu.h"
#include "core/config.h"
#include "core/page_server.h"
#include "core/result.h"

namespace tavix {

struct Rect {
  Point origin;
  Size size;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A request a page sent through the shell's message channel, with where it came from.
struct PageMessage {
  std::string window_label;
  std::string origin;  // scheme://host[:port] of the sending page
  std::string command;
  std::string argument;
};

// Answers the private scheme; nothing means a 404 with no headers and no body.
using SchemeHandler = std::function<std::optional<Response>(std::string_view url)>;
// Answers a page message with a JSON value, or refuses it with an error.
using MessageHandler = std::function<Result<std::string>(const PageMessage&)>;

// What a window's web view is given before it loads anything.
struct WebContent {
  SchemeHandler scheme_handler;
  std::vector<std::string> document_start_scripts;
  MessageHandler message_handler;
  // User style sheets for every page, outside the page's policy.
  std::vector<std::string> style_sheets;
};

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;

  virtual const std::string& label() const = 0;
  virtual Status set_title(const std::string& title) = 0;

  virtual bool is_maximized() const = 0;
  // Fills the visible area of the window's display; the frame it had is kept for un-maximising.
  virtual void maximize() = 0;
  virtual bool is_minimized() const = 0;
  virtual void present() = 0;
  // True once for each click or key press of the user in the window's page, shortly after it.
  virtual bool take_user_action() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Appearance and menu apply to the whole application, windows created later included.
  virtual void set_appearance(Theme theme) = 0;
  virtual void install_menu(const Menu& menu) = 0;

  // Creates and shows the window; its web view starts loading `address` at once.
  // The platform owns the window until it closes.
  virtual Result<PlatformWindow*> create_window(const WindowConfig& config,
                                                const WebContent& content,
                                                const std::string& address) = 0;
  virtual PlatformWindow* find_window(std::string_view label) = 0;

  // Brings the application to the front even when another one is active.
  virtual void activate() = 0;
  // Hands an outside address to the system's default handler for it.
  virtual void open_outside(const std::string& address) = 0;

  // Runs the event loop until the last window closes or the user quits.
  virtual void run() = 0;
};

}  // namespace tavix
