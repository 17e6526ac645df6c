/*
 * Pins how a requested URL becomes an asset's path and key, and how bytes that are not UTF-8 are
 * repaired. The first table sends whole URLs through resolve_request; the second gives raw bytes
 * to to_valid_utf8 and is_valid_utf8 and holds the two to one another.
 */
#include "core/request_path.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

struct Case {
  const char* url;
  const char* path;
  const char* key;
};

// Query and fragment are cut at whichever of ? and # comes first, and an empty path or a foreign
// origin gives index.html. A key has a single leading slash even where the path keeps its own, as
// for //client. Broken escapes such as %zz stay as written, while %E4%B8, two bytes of a
// three-byte character, decodes to one replacement character.
TEST(RequestPathTest, UrlToPathAndKey) {
  const Case cases[] = {
      {"app://localhost", "index.html", "/index.html"},
      {"app://localhost/", "index.html", "/index.html"},
      {"app://localhost/client/login.html?x=1#f", "client/login.html", "/client/login.html"},
      {"app://localhost/client/login.html#f?x", "client/login.html", "/client/login.html"},
      {"app://localhost/client/", "client", "/client"},
      {"app://localhost/%63lient/login.html", "client/login.html", "/client/login.html"},
      {"app://localhost//client/login.html", "/client/login.html", "/client/login.html"},
      {"app://localhost/a%zzb%4", "a%zzb%4", "/a%zzb%4"},
      {"app://localhost/%E4%B8%AD.html", "中.html", "/中.html"},
      {"app://localhost/%FFx", "\xEF\xBF\xBDx", "/\xEF\xBF\xBDx"},
      {"app://localhost/a%E4%B8", "a\xEF\xBF\xBD", "/a\xEF\xBF\xBD"},
      {"https://example.com/client/login.html", "index.html", "/index.html"},
      {"app://localhost?x", "index.html", "/index.html"},
  };
  for (const Case& c : cases) {
    const RequestPath request = resolve_request(c.url);
    EXPECT_EQ(request.path, c.path) << c.url;
    EXPECT_EQ(request.key, c.key) << c.url;
  }
}

TEST(RequestPathTest, InvalidUtf8BecomesReplacementCharacters) {
  const struct {
    // A view carries its own length, so the last case keeps all 11 bytes, the NUL among them.
    std::string_view bytes;
    std::string_view text;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},              // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xE4\xB8", "\xEF\xBF\xBD"},                          // truncated: one maximal subpart
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      // Long ASCII runs are checked a word at a time: faults just inside and after a word.
      {"01234567\xFF" "89abcdefghij\xE4\xB8\xAD", "01234567\xEF\xBF\xBD" "89abcdefghij\xE4\xB8\xAD"},
      {"0123456\x80" "89abcdefgh", "0123456\xEF\xBF\xBD" "89abcdefgh"},
      {"\xE4\xB8\xAD" "0123456789abcdef\xF0\x9F\x9A", "\xE4\xB8\xAD" "0123456789abcdef\xEF\xBF\xBD"},
      {std::string_view("ab\0cdefghij", 11), std::string_view("ab\0cdefghij", 11)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_valid_utf8(c.bytes), c.text) << c.bytes;
    // Text counts as valid exactly when the repair leaves it unchanged.
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace tavix
