/*
 * Supplies the named values and writes them into script or style text in a single pass from left
 * to right. Replaced values go straight to the output and are not searched again, so a value may
 * itself contain an at sign.
 */
#include "assetc/script_constants.h"

#include "app/page_protocol.h"
#include "core/outside_schemes.h"

namespace tavix::build {
namespace {

// Names in shell_script_constants must keep to these characters: a digit or lower-case letter
// would stop the match before the closing at sign.
bool is_name_char(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

// The value goes between quotes in a script: nothing in it may end or escape them.
bool quotable(std::string_view value) {
  return value.find_first_of("'\"`\\\n\r") == std::string_view::npos;
}

}  // namespace

ScriptConstants shell_script_constants() {
  return {
      {"MESSAGE_CHANNEL", std::string(kMessageChannel)},
      {"OPEN_COMMAND", std::string(kOpenCommand)},
      {"OUTSIDE_PREFIXES", outside_prefix_alternatives()},
  };
}

Result<std::string> substitute_constants(std::string_view text, const ScriptConstants& constants) {
  std::string out;
  size_t from = 0;
  while (true) {
    const size_t at = text.find('@', from);
    size_t end = at == std::string_view::npos ? at : at + 1;
    while (end < text.size() && is_name_char(text[end])) ++end;
    if (at == std::string_view::npos) break;
    if (end == at + 1 || end >= text.size() || text[end] != '@') {  // an at-rule, an address
      // Copies up to end but not the character there, which may open a placeholder itself: in
      // @@NAME@ the first at sign is copied and the second starts the name.
      out.append(text.substr(from, end - from));
      from = end;
      continue;
    }
    const std::string_view name = text.substr(at + 1, end - at - 1);
    const std::string* value = nullptr;
    for (const auto& [known, replacement] : constants) {
      // The search does not stop at a match, so the last of two equal names wins.
      if (known == name) value = &replacement;
    }
    if (!value) return Error::Invalid("@" + std::string(name) + "@: no such constant");
    if (!quotable(*value)) {
      return Error::Invalid("@" + std::string(name) + "@: the value cannot stand in quotes");
    }
    out.append(text.substr(from, at - from)).append(*value);
    from = end + 1;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace tavix::build
