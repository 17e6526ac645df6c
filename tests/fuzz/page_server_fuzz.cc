// The page server's handle(url) on the built-in pages, with what every response must keep: an
// answer (the landing page at worst), no nonce placeholder left, the body's nonces equal to the
// header's, valid UTF-8 in every text body, no CR or LF in any header, and at most one log
// line, free of control characters and bounded.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/page_server.h"
#include "core/request_path.h"
#include "fuzz_check.h"

namespace {

using tavix::fuzz::check;

// The digits of every `<opening>digits<closing>` in `text`, sorted.
std::vector<std::string> numbers_between(std::string_view text, std::string_view opening,
                                         char closing) {
  std::vector<std::string> numbers;
  for (size_t at = 0; (at = text.find(opening, at)) != std::string_view::npos;) {
    at += opening.size();
    const size_t end = text.find_first_not_of("0123456789", at);
    if (end != std::string_view::npos && end > at && text[end] == closing) {
      numbers.emplace_back(text.substr(at, end - at));
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool valid_utf8(std::string_view text) { return tavix::to_valid_utf8(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tavix::Config config = tavix::make_config();
  std::ostringstream log;
  const tavix::PageServer server(tavix::builtin_assets(), config.security, log);
  const std::optional<tavix::Response> response = server.handle(tavix::fuzz::text_of(data, size));

  check(response.has_value(), "every request is answered");
  check(response->status == 200, "the answer is a 200");
  const std::string& body = response->body;
  check(body.find("__STYLE_NONCE__") == std::string::npos &&
            body.find("__SCRIPT_NONCE__") == std::string::npos,
        "no nonce placeholder is left in the body");
  check(!has_line_break(response->content_type), "no line break in the content type");
  for (const tavix::Header& header : response->headers) {
    check(!has_line_break(header.name) && !has_line_break(header.value),
          "no line break in a header");
    if (header.name == "Content-Security-Policy") {
      check(numbers_between(body, "nonce=\"", '"') ==
                numbers_between(header.value, "'nonce-", '\''),
            "the body's nonces are the header's");
    }
  }
  if (response->content_type.starts_with("text/")) {
    check(valid_utf8(body), "a text body is valid UTF-8");
  }

  const std::string line = log.str();
  if (!line.empty()) {
    check(line.back() == '\n' && !has_line_break(line.substr(0, line.size() - 1)),
          "the log holds one line");
    check(line.size() < 4096, "the log line is bounded");
    check(std::none_of(line.begin(), line.end() - 1,
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
          "the log line holds no control character");
  }
  return 0;
}
