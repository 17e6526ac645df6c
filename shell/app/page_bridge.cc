/*
 * Answers one page message at a time and keeps no state of its own: handle() checks the sender's
 * origin, compares the command whole with the four it serves, and refuses everything else. Answers
 * are JSON text, so names, labels and echoed addresses pass through json_string(). Opening an
 * address is the one command with an effect outside the shell, and its checks run from those that
 * only look at the address to the one that uses up the user's action.
 */
#include "app/page_bridge.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "app/page_protocol.h"
#include "core/ascii.h"
#include "core/log_text.h"

namespace tavix {
namespace {

// "shell." holds the requests that run programs (execute, spawn, kill…); its one allowed
// command, "shell.open", is answered before these are refused.
constexpr std::array<std::string_view, 6> kRefusedFamilies = {
    "app.", "window.", "process.", "program.", "notification.", "shell."};

// The dot that ends each prefix is part of the test: "app.quit" is in a family, while "app" and
// "apple" are not and end up as unknown commands.
bool in_refused_family(std::string_view command) {
  for (std::string_view family : kRefusedFamilies) {
    if (command.starts_with(family)) return true;
  }
  return false;
}

const char* json_bool(bool value) { return value ? "true" : "false"; }

bool is_scheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

// C0, DEL and C1 (U+0080 to U+009F, as UTF-8). The pattern would take what precedes a NUL, and a
// line break would let the address carry lines of its own into whatever the opener hands it to.
bool has_control_character(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // A byte of 0x80 to 0x9F counts only after 0xC2, since it also occurs inside ordinary
    // characters: U+4E00 is E4 B8 80. C2 85 is refused, C2 A0 (a no-break space) passes.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

std::string origin_of(std::string_view url) {
  size_t separator = url.find("://");
  if (separator == std::string_view::npos || !is_scheme(url.substr(0, separator))) return "null";
  std::string_view authority = url.substr(separator + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.empty()) return "null";
  return ascii_lower(url.substr(0, separator)) + "://" + ascii_lower(authority);
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, where char is signed, every byte of a multi-byte UTF-8 character would
        // compare as negative and be escaped; with it they go out unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

PageBridge::PageBridge(const Config& config, Platform& platform, std::ostream& log)
    : config_(config), platform_(platform), log_(log) {}

Result<std::string> PageBridge::handle(const PageMessage& message) const {
  if (message.origin != kAppOrigin) {
    return Error::NotAllowed("messages are accepted only from " + std::string(kAppOrigin));
  }
  const std::string& command = message.command;
  if (command == kNameCommand) return json_string(config_.package.name);
  if (command == kVersionCommand) return json_string(config_.package.version.to_string());
  if (command == kWindowStateCommand) return window_state(message.window_label);
  if (command == kOpenCommand) return open_outside(message.window_label, message.argument);
  // This has to follow the comparisons above: "app.name", "app.version", "window.state" and
  // "shell.open" start with refused prefixes themselves and would be turned away here.
  if (in_refused_family(command)) return Error::NotAllowed(command + " is not allowed");
  return Error::Invalid("unknown command " + json_string(command));
}

Result<std::string> PageBridge::window_state(const std::string& label) const {
  const PlatformWindow* window = platform_.find_window(label);
  if (!window) return Error::Invalid("no window " + json_string(label));
  return "{\"label\":" + json_string(label) + ",\"maximized\":" + json_bool(window->is_maximized()) +
         ",\"minimized\":" + json_bool(window->is_minimized()) + "}";
}

Result<std::string> PageBridge::open_outside(const std::string& label,
                                             const std::string& address) const {
  const LinkOpening& links = config_.link_opening;
  if (links.enabled && !links.open_pattern) return links.open_pattern.error();
  if (address.size() > kOpenableAddressLimit) {
    log_ << "shell.open: an address of " << address.size() << " bytes is longer than the "
         << kOpenableAddressLimit << " the opener takes, not opened: "
         << loggable(address, 80) << std::endl;
    return Error::NotAllowed("the address is longer than " +
                             std::to_string(kOpenableAddressLimit) + " bytes");
  }
  if (has_control_character(address)) {
    return Error::NotAllowed(json_string(address) + " holds a control character");
  }
  if (!links.may_open(address)) {
    return Error::NotAllowed(json_string(address) + " does not match the open pattern");
  }
  // take_user_action() changes what the window has left to spend, so it stays behind every check
  // of the address: moved up, a refused address would use up the click that the next valid one
  // needs.
  PlatformWindow* window = platform_.find_window(label);
  if (!window || !window->take_user_action()) {
    return Error::NotAllowed("shell.open needs a click or a key press of the user");
  }
  platform_.open_outside(address);
  return std::string("true");
}

}  // namespace tavix
