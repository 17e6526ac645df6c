#include "core/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

using namespace std::string_literals;

TEST(ContentTypeTest, SignatureThenExtension) {
  const struct {
    std::string path;
    std::string body;
    const char* type;
  } cases[] = {
      {"index.html", "<!DOCTYPE html>\n<html>", "text/html"},
      {"client/login", "<!DOCTYPE html>", "text/html"},         // no extension: the body decides
      {"downloads/x.dmg", "<!DOCTYPE html>", "text/html"},      // landing page served for it
      {"a.css", " \t\r\n<p>x", "text/html"},                    // leading white space skipped
      {"a.css", "<pre>x", "text/css"},                          // "<P" must end at space or ">"
      {"a.css", "<b", "text/css"},                              // a byte must follow the opening
      {"a.txt", "<!-- note -->", "text/html"},
      {"a.json", "<?xml version=\"1.0\"?>", "text/xml"},
      {"run", "#!/bin/sh\n", "text/x-shellscript"},
      {"client/assets/theme.css", ":root{--brand-500:#2563EB}", "text/css"},
      {"logo.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},  // svg: no sniffing
      {"img.css", "\x89PNG\r\n\x1A\n rest", "image/png"},
      {"a.bin", "\x7F" "ELF", "application/x-executable"},
      {"a.webp", "RIFF\0\0\0\0WEBPVP8 "s, "image/webp"},
      {"a.js", "export {}", "text/javascript"},
      {"a.mjs", "", "text/javascript"},
      {"data.jsonld", "{}", "application/ld+json"},
      {"icon.ico", "x", "image/vnd.microsoft.icon"},
      {"notes.TXT", "x", "text/html"},  // extensions compare exactly
      {"notes.txt", "x", "text/plain"},
      {"video.mp4", "x", "video/mp4"},
      {"file.unknown", "x", "text/html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(content_type(c.path, c.body), c.type) << c.path << " / " << c.body;
  }
}

}  // namespace
}  // namespace tavix
