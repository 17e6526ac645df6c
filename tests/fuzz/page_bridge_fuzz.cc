// The page bridge's message handling. The input holds a message's origin, command and
// argument, separated by NUL bytes (the argument may hold more). The message comes twice, with
// one user action in the window. Whatever arrives: only the application's own origin is heard,
// only shell.open with an address free of control characters, no longer than the opener takes,
// that the open pattern takes opens anything, and only once; only a refused over-long address
// is logged; every answer is valid JSON, and JSON strings read back as the text they were made
// from.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/page_bridge.h"
#include "core/origin.h"
#include "fake_platform.h"
#include "fuzz_check.h"

namespace {

using tavix::fuzz::check;

std::vector<std::string> split_at_nul(std::string_view input, size_t parts) {
  std::vector<std::string> out;
  while (out.size() + 1 < parts) {
    const size_t at = input.find('\0');
    if (at == std::string_view::npos) break;
    out.emplace_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  out.emplace_back(input);
  out.resize(parts);
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of a JSON string literal whose escapes are those json_string writes; nothing when
// it is not one.
std::optional<std::string> read_json_string(std::string_view json) {
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') return std::nullopt;
  std::string text;
  for (size_t i = 1; i + 1 < json.size(); ++i) {
    const char c = json[i];
    if (static_cast<unsigned char>(c) < 0x20 || c == '"') return std::nullopt;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i + 1 >= json.size()) return std::nullopt;  // the closing quote escaped
    switch (json[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'u': {
        if (i + 5 >= json.size()) return std::nullopt;
        int code = 0;
        for (int k = 1; k <= 4; ++k) {
          const int digit = hex_digit(json[i + k]);
          if (digit < 0) return std::nullopt;
          code = code * 16 + digit;
        }
        if (code >= 0x20) return std::nullopt;  // only control characters are written so
        text += static_cast<char>(code);
        i += 4;
        break;
      }
      default: return std::nullopt;
    }
  }
  return text;
}

// C0, DEL or C1 (U+0080 to U+009F, as UTF-8).
bool has_control_character(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && (text[i + 1] & 0xE0) == 0x80) return true;
  }
  return false;
}

bool lower_case(std::string_view text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tavix::Config config = tavix::make_config();
  const std::vector<std::string> parts = split_at_nul(tavix::fuzz::text_of(data, size), 3);
  const std::string &origin = parts[0], &command = parts[1], &argument = parts[2];
  const std::string main_window(tavix::kMainWindowLabel);

  tavix::test::FakePlatform platform;
  platform.add_window(tavix::kMainWindowLabel).user_actions = 1;
  std::ostringstream log;
  const tavix::PageBridge bridge(config, platform, log);
  const tavix::Result<std::string> answer = bridge.handle({main_window, origin, command, argument});
  // The same message again, as a looping script sends it, finds the one user action spent.
  (void)bridge.handle({main_window, origin, command, argument});

  const bool own_origin = origin == tavix::kAppOrigin;
  if (!own_origin) {
    check(!answer && answer.error().kind() == tavix::Error::Kind::kNotAllowed,
          "other origins are refused as not allowed");
  }
  const bool open_command = own_origin && command == "shell.open";
  const bool too_long = argument.size() > tavix::kOpenableAddressLimit;
  const bool may_open = open_command && !too_long && !has_control_character(argument) &&
                        config.link_opening.may_open(argument);
  check(platform.opened == (may_open ? std::vector<std::string>{argument}
                                     : std::vector<std::string>{}),
        "only shell.open with a whole address the pattern takes opens it, once per user action");
  check(platform.log.empty(), "no message changes a window or the application");
  check(log.str().empty() != (open_command && too_long),
        "an over-long address is logged, each time it is refused, and nothing else is");
  if (answer) {
    const std::string& json = answer.value();
    check(json == "true" || json.front() == '{' || read_json_string(json).has_value(),
          "an answer is JSON");
  }

  const std::string quoted = tavix::json_string(argument);
  check(read_json_string(quoted) == argument, "a JSON string reads back as its text");

  const std::string of_origin = tavix::origin_of(origin);
  if (of_origin != "null") {
    const size_t separator = of_origin.find("://");
    check(separator != std::string::npos && lower_case(of_origin),
          "an origin is a lower-case scheme://authority");
    check(of_origin.find_first_of("/?#", separator + 3) == std::string::npos,
          "an origin holds no path, query or fragment");
  }
  return 0;
}
