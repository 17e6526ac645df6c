/*
 * Turns a JSON string literal into the UTF-8 text it stands for. decode_json_text copies plain
 * characters and resolves escapes, handing numeric ones to append_utf8; it expects well-formed
 * JSON between the quotes.
 */
#include "json_text.h"

namespace tavix::test {
namespace {

// The first byte marks the length and holds the top bits, each later byte six more: 0xE9 becomes
// C3 A9, 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string decode_json_text(std::string_view json) {
  // Values that are not strings, such as null or 12, come back unchanged.
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') return std::string(json);
  std::string out;
  for (size_t i = 1; i + 1 < json.size(); ++i) {
    char c = json[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    char escape = json[++i];
    switch (escape) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        auto code = static_cast<unsigned>(std::stoul(std::string(json.substr(i + 1, 4)), nullptr, 16));
        i += 4;
        bool high_surrogate = code >= 0xD800 && code < 0xDC00;
        if (high_surrogate && json.substr(i + 1, 2) == "\\u") {
          auto low = static_cast<unsigned>(std::stoul(std::string(json.substr(i + 3, 4)), nullptr, 16));
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        append_utf8(out, code);
        break;
      }
      default: out += escape;  // \" \\ \/
    }
  }
  return out;
}

}  // namespace tavix::test
