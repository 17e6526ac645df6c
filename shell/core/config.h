// The client's whole configuration, built into the program. make_config() assembles it once;
// the application context owns the record and everyone else reads it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "origin.h"
#include "result.h"

namespace re2 {
class RE2;
}

namespace tavix {

struct SemanticVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::string pre_release;
  std::string build;

  std::string to_string() const;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
};

// What a window loads first: a page of the application (a path relative to the root of the
// private origin) or an outside address loaded as it stands.
struct StartPage {
  enum class Kind { kAppPage, kExternal };
  Kind kind = Kind::kAppPage;
  std::string value;
};

enum class Theme { kLight, kDark };
enum class TitleBarStyle { kVisible, kTransparent, kOverlay };

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The main window's content size where the screen has room for it: the pages' 1440 × 900 view.
inline constexpr Size kMainWindowSize{1440, 900};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct WindowConfig {
  std::string label;
  StartPage start_page;
  std::optional<std::string> user_agent;
  bool file_drop = true;
  bool center = true;
  std::optional<int> x, y;
  int width = 0, height = 0;
  std::optional<int> min_width, min_height;
  std::optional<int> max_width, max_height;
  bool resizable = true;
  // Off: no maximising, from the window manager or the Zoom item.
  bool maximizable = true;
  // Off: no minimising, from the window manager or the Minimize item.
  bool minimizable = true;
  bool closable = true;
  std::string title;
  bool fullscreen = false;
  // Not consulted: a window shown at creation is always made the active one.
  bool focus = true;
  // Not applied: the window is always opaque.
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_top = false;
  bool content_protected = false;
  // Not applied: the window is always listed in the taskbar.
  bool skip_taskbar = false;
  std::optional<Theme> theme;
  TitleBarStyle title_bar_style = TitleBarStyle::kVisible;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  // Not applied: the web engine takes no arguments from here.
  std::optional<std::string> additional_browser_args;

  // Each pair takes effect only when both of its halves are present.
  std::optional<Point> position() const;
  std::optional<Size> min_size() const;
  std::optional<Size> max_size() const;
  Size content_size() const { return {width, height}; }
};

// Whether the page server may add nonces and hashes to the policy's directives.
struct PolicyModification {
  bool forbid_all = false;
  std::vector<std::string> forbidden_directives;

  bool allows(std::string_view directive) const;
};

struct SecurityConfig {
  std::string content_security_policy;
  PolicyModification modification;
};

// A pattern for outside addresses, compiled once. Matching takes time linear in the address
// and bounded stack, however long the address is; bytes are matched one by one.
class OpenPattern {
 public:
  // An Invalid error naming the fault when `text` is not a valid pattern.
  static Result<OpenPattern> compile(std::string_view text);

  // Whether the pattern matches somewhere in `address` (it anchors itself with "^").
  bool matches(std::string_view address) const;

 private:
  explicit OpenPattern(std::shared_ptr<const re2::RE2> compiled);

  std::shared_ptr<const re2::RE2> compiled_;  // shared by copies of the configuration
};

struct LinkOpening {
  bool enabled = false;
  Result<OpenPattern> open_pattern = Error::Invalid("no open pattern");

  // Opening is on, the pattern compiled, and it matches the address.
  bool may_open(std::string_view address) const;
};

struct BuildSettings {
  std::string dev_host;
  int dev_port = 0;
  std::string dev_path;
  std::string dist_dir;  // relative to the shell's source directory
};

struct Packaging {
  std::string bundle_identifier;
  std::vector<std::string> icons;
  std::string short_description;
  std::string publisher;
  std::string copyright;
  std::string minimum_system_version;
};

struct Config {
  PackageInfo package;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  LinkOpening link_opening;
  BuildSettings build;
  Packaging packaging;
};

Config make_config();

// The main window's title, in its configuration and as the start-up hook sets it again:
// "TAVIX 智能获客系统 v" + version.
std::string main_window_title(const PackageInfo& package);

// The address of a page of the client: a path such as "client/dashboard.html#pay" (leading "/"
// optional) resolves against the origin, "" is the origin itself, and an address that names its
// scheme ("app://localhost/…", "about:blank") stays as it is.
std::string page_address(std::string_view page);

// "index.html" is the origin's root; any other page is its page_address; outside addresses stay.
std::string first_address(const StartPage& page);

}  // namespace tavix
