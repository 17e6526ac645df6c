/*
 * Assembles the client's configuration in make_config() and gives the record's types their
 * behaviour. The package record is filled first, because the main window's title is made from its
 * version. The pattern for outside addresses is compiled there once; a failed compile stays in the
 * record as an error, and may_open() then refuses every address. page_address() and
 * first_address() turn a configured page into a full address.
 */
#include "config.h"

#include <re2/re2.h>

#include <algorithm>

#include "core/identity.h"
#include "core/outside_schemes.h"

namespace tavix {
namespace {

// Written the way CspPolicy::parse splits it: ";" between directives and one space between
// sources. Browsers ignore 'unsafe-inline' in a directive that also carries a nonce or hash, so
// extending style-src changes what it admits.
constexpr const char* kPolicy =
    "default-src 'self'; img-src 'self' data: https:; style-src 'self' 'unsafe-inline'; "
    "font-src 'self' data:; script-src 'self'; connect-src 'self' https:; frame-src 'self'";

// The open pattern ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ in RE2's syntax. Its "." is
// written out: in ECMAScript, the dialect the pattern is given in, a dot matches neither "\n"
// nor "\r", where RE2's dot stops only at "\n".
std::string open_pattern() {
  // At least one character must follow the \w+, which gives one back if it has to: "tel:1" fails,
  // while "tel:12" passes.
  return "^(" + outside_prefix_alternatives("(", R"(\w+))") + R"()[^\n\r]+)";
}

WindowConfig main_window(const PackageInfo& package) {
  WindowConfig w;
  w.label = std::string(kMainWindowLabel);
  w.start_page = {StartPage::Kind::kAppPage, "index.html"};
  w.file_drop = true;
  w.center = true;
  w.width = kMainWindowSize.width;
  w.height = kMainWindowSize.height;
  w.min_width = 1280;
  w.min_height = 720;
  w.resizable = true;
  w.maximizable = true;
  w.minimizable = true;
  w.closable = true;
  w.title = main_window_title(package);
  w.fullscreen = false;
  w.focus = true;
  w.transparent = false;
  w.maximized = false;
  w.visible = true;
  w.decorations = true;
  w.always_on_top = false;
  w.content_protected = false;
  w.skip_taskbar = false;
  w.theme = Theme::kLight;
  w.title_bar_style = TitleBarStyle::kVisible;
  w.hidden_title = false;
  w.accept_first_mouse = false;
  return w;
}

template <class T>
std::optional<T> both(const std::optional<int>& a, const std::optional<int>& b) {
  // Half a pair counts as none: a minimum width without a minimum height sets no minimum size.
  if (!a || !b) return std::nullopt;
  return T{*a, *b};
}

}  // namespace

// With 1, 2, 3, "beta" and "7" this gives "1.2.3-beta+7"; an empty part drops its sign as well.
std::string SemanticVersion::to_string() const {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) text += "-" + pre_release;
  if (!build.empty()) text += "+" + build;
  return text;
}

std::optional<Point> WindowConfig::position() const { return both<Point>(x, y); }
std::optional<Size> WindowConfig::min_size() const { return both<Size>(min_width, min_height); }
std::optional<Size> WindowConfig::max_size() const { return both<Size>(max_width, max_height); }

bool PolicyModification::allows(std::string_view directive) const {
  if (forbid_all) return false;
  return std::find(forbidden_directives.begin(), forbidden_directives.end(), directive) ==
         forbidden_directives.end();
}

OpenPattern::OpenPattern(std::shared_ptr<const re2::RE2> compiled)
    : compiled_(std::move(compiled)) {}

Result<OpenPattern> OpenPattern::compile(std::string_view text) {
  re2::RE2::Options options;
  // One character per byte, as the addresses are compared: "\w" stays ASCII and no byte
  // sequence is ever invalid.
  options.set_encoding(re2::RE2::Options::EncodingLatin1);
  options.set_log_errors(false);  // the shell writes nothing else to standard error
  auto compiled = std::make_shared<const re2::RE2>(re2::StringPiece(text.data(), text.size()),
                                                   options);
  if (!compiled->ok()) {
    return Error::Invalid("open pattern " + std::string(text) + ": " + compiled->error());
  }
  return OpenPattern(std::move(compiled));
}

bool OpenPattern::matches(std::string_view address) const {
  return re2::RE2::PartialMatch(re2::StringPiece(address.data(), address.size()), *compiled_);
}

// The order of the tests matters: value() is reached only once open_pattern is known to hold a
// pattern.
bool LinkOpening::may_open(std::string_view address) const {
  return enabled && open_pattern && open_pattern.value().matches(address);
}

Config make_config() {
  Config config;
  config.package = {identity::kProductName,
                    {identity::kVersionMajor, identity::kVersionMinor, identity::kVersionPatch,
                     "", ""}};
  config.windows = {main_window(config.package)};
  // The empty modification forbids nothing, so allows() is true for every directive.
  config.security = {kPolicy, {}};
  config.link_opening = {true, OpenPattern::compile(open_pattern())};
  config.build = {"127.0.0.1", 8899, "/", "../frontend"};
  config.packaging = {
      identity::kBundleIdentifier,
      {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
       "icons/icon.ico"},
      identity::kShortDescription,
      identity::kPublisher,
      identity::kCopyright,
      "10.13",
  };
  return config;
}

std::string main_window_title(const PackageInfo& package) {
  return "TAVIX 智能获客系统 v" + package.version.to_string();
}

std::string page_address(std::string_view page) {
  const size_t colon = page.find(':');
  // A colon marks a scheme only when it stands before any "/", "?" or "#". In "about:blank" none
  // of these occurs, and npos is greater than the colon's index 5, so the address is returned
  // unchanged; in "a/b:c" the slash at 1 precedes the colon at 3, so it is treated as a path.
  if (colon != std::string_view::npos && colon < page.find_first_of("/?#")) {
    return std::string(page);
  }
  while (page.starts_with('/')) page.remove_prefix(1);
  if (page.empty()) return std::string(kAppOrigin);
  return std::string(kAppOrigin) + "/" + std::string(page);
}

std::string first_address(const StartPage& page) {
  if (page.kind == StartPage::Kind::kExternal) return page.value;
  // Only this exact text becomes the bare origin; "index.html#x" goes through page_address() and
  // keeps its file name.
  if (page.value == "index.html") return std::string(kAppOrigin);
  return page_address(page.value);
}

}  // namespace tavix
