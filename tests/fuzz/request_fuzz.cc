// The request-path and content-type parsers. The input is a request URL, then after its first
// line feed the bytes of a body whose type is decided for the path.
#include <cstdint>
#include <string>

#include "core/content_type.h"
#include "core/log_text.h"
#include "core/request_path.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tavix::fuzz::check;
  const std::string_view input = tavix::fuzz::text_of(data, size);
  const size_t line_end = input.find('\n');
  // With no line feed, line_end is npos and substr takes the whole input as the URL. "/a\n<p>"
  // gives the URL "/a" and the body "<p>".
  const std::string_view url = input.substr(0, line_end);
  // The npos case needs its own branch: npos + 1 wraps to 0, which would make the whole input the
  // body as well.
  const std::string_view body =
      line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);

  const tavix::RequestPath request = tavix::resolve_request(url);
  check(tavix::to_valid_utf8(request.path) == request.path, "a path is valid UTF-8");
  check(request.key == tavix::key_for_path(request.path), "the key is the path's");
  check(request.key.front() == '/', "a key starts with /");

  check(tavix::percent_decode(url).size() <= url.size(), "decoding never lengthens");
  const std::string repaired = tavix::to_valid_utf8(url);
  // Repair has to be idempotent, because valid_utf8-style checks, like the one on request.path
  // above, take text that repair leaves unchanged as valid.
  check(tavix::to_valid_utf8(repaired) == repaired, "repaired text needs no more repair");

  const std::string shown = tavix::loggable(request.path);
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    check(byte >= 0x20 && byte != 0x7F, "a logged path holds no C0 control or DEL");
    // C1 controls are two bytes in UTF-8, 0xC2 then 0x80 to 0x9F, so U+0085 is C2 85. The pair C2
    // A9 (©) passes.
    check(!(byte == 0xC2 && i + 1 < shown.size() &&
            static_cast<unsigned char>(shown[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(shown[i + 1]) <= 0x9F),
          "a logged path holds no C1 control");
  }
  check(shown.size() <= tavix::kLoggedPathLimit * 4 + 3, "a logged path is bounded");

  const std::string_view type = tavix::content_type(request.path, body);
  check(type.find('/') != std::string_view::npos, "a content type has a type and a subtype");
  check(type.find_first_of("\r\n") == std::string_view::npos, "a content type is one line");
  // The suffix alone settles this type, whatever bytes the body holds.
  if (request.path.ends_with(".svg")) check(type == "image/svg+xml", "an svg file is svg");
  return 0;
}
