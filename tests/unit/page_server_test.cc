/*
 * Runs a page server over a small in-memory bundle and checks what a request URL turns into: the
 * file found, its type, its headers and the line logged on a fallback. Lookup tries the decoded
 * path, then the path with ".html", then the landing page. HTML responses are stamped with new
 * nonces and carry a policy that lists them together with the hashes found when the page was
 * added. The fixture's configuration and bundle are shared state that a test may change before its
 * request.
 */
#include "core/page_server.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "assetc/asset_bundle.h"

namespace tavix {
namespace {

using build::AssetBundle;

// The style and script blocks give the page something to stamp and hash, and the marker shows
// which file answered a request.
std::string page(std::string_view marker) {
  return "<!DOCTYPE html>\n<html><head><style>p{}</style></head><body>" + std::string(marker) +
         "<script>go()</script></body></html>\n";
}

// Returns a pointer into the response's own headers, valid only while that response lives, or null
// when no name matches exactly.
const Header* find_header(const Response& r, std::string_view name) {
  for (const Header& h : r.headers) {
    if (h.name == name) return &h;
  }
  return nullptr;
}

// Collects the first capture group of each match in text order, so two results can be compared for
// order as well as content.
std::vector<std::string> all_matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

class PageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bundle_.add_file("/index.html", page("landing")));
    ASSERT_TRUE(bundle_.add_file("/client/login.html", page("sign-in")));
    ASSERT_TRUE(bundle_.add_file("/client/assets/theme.css", ":root{}"));
    // Two style blocks need two nonces, while the handler and style attributes can only be allowed
    // by hash.
    ASSERT_TRUE(bundle_.add_file("/two.html",
                                 "<!DOCTYPE html><style>a{}</style><p>x</p>"
                                 "<style>b{}</style><p onclick=\"go()\" style=\"color:red\"></p>"));
    // These bytes are stored as if already compressed. Unpacking them fails, and the server then
    // treats the file as not found.
    bundle_.add_compressed("/client/broken.html", "not brotli");
  }

  // Clearing the log first leaves only this request's output in it. A new server per call picks up
  // whatever the test changed in config_ or bundle_.
  std::optional<Response> get(std::string_view url) {
    log_.str("");
    PageServer server(bundle_.store(), config_.security, log_);
    return server.handle(url);
  }

  Config config_ = make_config();
  AssetBundle bundle_;
  std::ostringstream log_;
};

// Query and fragment are dropped, "%63" decodes to "c", and extra slashes at either end are
// ignored. "client/" therefore looks for "client", then "client.html", and ends at the landing
// page. The invalid escape "%zz" stays as text, while "%FF" decodes to a byte that is not UTF-8
// and becomes U+FFFD. Only the ".html" step is logged; moving on to the landing page adds no line,
// and the status stays 200.
TEST_F(PageServerTest, UrlsFindTheirPagesThroughTheFallbacks) {
  const struct {
    const char* url;
    const char* marker;
    const char* log;
  } cases[] = {
      {"app://localhost", "landing", ""},
      {"app://localhost/", "landing", ""},
      {"app://localhost/client/login.html?x=1#f", "sign-in", ""},
      {"app://localhost/%63lient/login.html", "sign-in", ""},
      {"app://localhost//client/login.html", "sign-in", ""},
      {"app://localhost/client/login",
       "sign-in", "Asset `client/login` not found; fallback to client/login.html\n"},
      {"app://localhost/client/", "landing", "Asset `client` not found; fallback to client.html\n"},
      {"app://localhost/downloads/TAVIX_3.3.0_aarch64.dmg", "landing",
       "Asset `downloads/TAVIX_3.3.0_aarch64.dmg` not found; fallback to "
       "downloads/TAVIX_3.3.0_aarch64.dmg.html\n"},
      {"app://localhost/client/broken.html", "landing",
       "Asset `client/broken.html` not found; fallback to client/broken.html.html\n"},
      {"app://localhost/%zz", "landing", "Asset `%zz` not found; fallback to %zz.html\n"},
      {"app://localhost/%FF", "landing",
       "Asset `\xEF\xBF\xBD` not found; fallback to \xEF\xBF\xBD.html\n"},
  };
  for (const auto& c : cases) {
    const std::optional<Response> response = get(c.url);
    ASSERT_TRUE(response) << c.url;
    EXPECT_EQ(response->status, 200) << c.url;
    EXPECT_NE(response->body.find(c.marker), std::string::npos) << c.url;
    EXPECT_EQ(response->content_type, "text/html") << c.url;
    EXPECT_NE(find_header(*response, "Content-Security-Policy"), nullptr) << c.url;
    EXPECT_EQ(log_.str(), c.log) << c.url;
  }
}

TEST_F(PageServerTest, FallbackLineEscapesControlCharactersAndStaysOneLine) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"app://localhost/%1b[2J%1b]0;owned%07", "\\x1b[2J\\x1b]0;owned\\x07"},
      {"app://localhost/a%0d%0aAsset `b` not found", "a\\x0d\\x0aAsset `b` not found"},
      {"app://localhost/%00%09%7f", "\\x00\\x09\\x7f"},
      {"app://localhost/%c2%9b31m%c2%85", "\\u009b31m\\u0085"},
      {"app://localhost/back%5cx0a", "back\\\\x0a"},
      {"app://localhost/%e4%b8%ad%c2%a0", "中\xC2\xA0"},  // not controls: kept
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(get(c.url)) << c.url;
    EXPECT_EQ(log_.str(), "Asset `" + std::string(c.shown) + "` not found; fallback to " +
                              c.shown + ".html\n")
        << c.url;
  }
}

TEST_F(PageServerTest, FallbackLineCutsALongPathWithAMark) {
  const std::string path(60'000, 'x');
  ASSERT_TRUE(get("app://localhost/" + path));
  // The limit is 256 shown characters, followed by the mark, and it applies to both names in the
  // line.
  const std::string shown = path.substr(0, 256) + "…";
  EXPECT_EQ(log_.str(), "Asset `" + shown + "` not found; fallback to " + shown + ".html\n");

  // Escapes count by what they show and are never cut in two.
  ASSERT_TRUE(get("app://localhost/" + std::string(254, 'y') + "%1b"));
  EXPECT_TRUE(log_.str().starts_with("Asset `" + std::string(254, 'y') + "…` not found; "))
      << log_.str();
}

// The type follows the file that answers, not the name requested. If a missing .svg took its type
// from the URL, the landing page would be sent as an image.
TEST_F(PageServerTest, TypeComesFromTheFileServed) {
  ASSERT_TRUE(bundle_.add_file("/img/logo.svg", "<?xml version=\"1.0\"?><svg/>"));
  const struct {
    const char* url;
    const char* type;
  } cases[] = {
      {"app://localhost/nope.svg", "text/html"},  // the landing page answers it
      {"app://localhost/img/nope.css", "text/html"},
      {"app://localhost/img/logo.svg", "image/svg+xml"},
      {"app://localhost/img/logo.svg/", "image/svg+xml"},
  };
  for (const auto& c : cases) {
    const std::optional<Response> response = get(c.url);
    ASSERT_TRUE(response) << c.url;
    EXPECT_EQ(response->content_type, c.type) << c.url;
  }
}

TEST_F(PageServerTest, StyleSheetHasItsTypeAndNoPolicy) {
  const std::optional<Response> response = get("app://localhost/client/assets/theme.css");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->content_type, "text/css");
  EXPECT_EQ(response->body, ":root{}");
  // The single header also proves that no policy was attached; only the HTML pages here carry one.
  ASSERT_EQ(response->headers.size(), 1u);
  EXPECT_EQ(response->headers[0].name, "Access-Control-Allow-Origin");
  EXPECT_EQ(response->headers[0].value, "app://localhost");
}

// The landing page is the last step of the lookup, so without it an unknown path yields no
// response at all, while existing pages are still served.
TEST_F(PageServerTest, WithoutALandingPageTheRequestFails) {
  AssetBundle bare;
  ASSERT_TRUE(bare.add_file("/client/login.html", page("sign-in")));
  PageServer server(bare.store(), config_.security, log_);
  EXPECT_FALSE(server.handle("app://localhost/nothing"));
  EXPECT_TRUE(server.handle("app://localhost/client/login.html"));
}

TEST_F(PageServerTest, EveryResponseStampsFreshNoncesThatMatchItsHeader) {
  // The backslash before the last quote is needed: a ")" directly followed by a quote would end
  // the raw string there.
  const std::regex body_nonce(R"(nonce="([0-9]+)\")");
  const std::regex header_nonce(R"('nonce-([0-9]+)')");
  std::vector<std::string> previous;
  // Two requests for the same page, so that nonces kept from the first would be noticed in the
  // second.
  for (int round = 0; round < 2; ++round) {
    const std::optional<Response> response = get("app://localhost/two.html");
    ASSERT_TRUE(response);
    const std::string policy = find_header(*response, "Content-Security-Policy")->value;
    const std::vector<std::string> in_body = all_matches(response->body, body_nonce);
    ASSERT_EQ(in_body.size(), 2u);
    EXPECT_NE(in_body[0], in_body[1]);
    // Same values in the same order: the header must name exactly the nonces stamped into the
    // body, or the browser would not accept those blocks by nonce.
    EXPECT_EQ(all_matches(policy, header_nonce), in_body);
    // On the first round previous is empty, so this check starts to count on the second.
    EXPECT_NE(in_body, previous);
    EXPECT_EQ(response->body.find("__STYLE_NONCE__"), std::string::npos);
    EXPECT_EQ(response->body.find("__SCRIPT_NONCE__"), std::string::npos);
    previous = in_body;
  }
}

TEST_F(PageServerTest, PagePolicyListsHashesAfterSelfAndNonces) {
  const std::optional<Response> response = get("app://localhost/two.html");
  ASSERT_TRUE(response);
  const std::string policy = find_header(*response, "Content-Security-Policy")->value;
  // The page has no script block, only an onclick, so 'unsafe-hashes' follows 'self' directly. A
  // SHA-256 digest is 32 bytes, which Base64 writes as 43 characters and one "=".
  const std::regex script(
      R"(script-src 'self' 'unsafe-hashes' 'sha256-[A-Za-z0-9+/]{43}=')");
  const std::regex style(
      R"(style-src 'self' 'unsafe-inline' 'nonce-[0-9]+' 'nonce-[0-9]+' 'unsafe-hashes' 'sha256-[A-Za-z0-9+/]{43}=')");
  EXPECT_TRUE(std::regex_search(policy, script)) << policy;
  EXPECT_TRUE(std::regex_search(policy, style)) << policy;
  EXPECT_NE(policy.find("default-src 'self'; img-src 'self' data: https:; "), std::string::npos);
  EXPECT_EQ(policy.find("'unsafe-inline' 'self' 'unsafe-hashes'"), std::string::npos);
}

// The semicolon in the searched text shows that nothing was added after 'self'.
TEST_F(PageServerTest, ScriptSourcesStayUnchangedForAPageWithoutScripts) {
  ASSERT_TRUE(bundle_.add_file("/plain.html", "<!DOCTYPE html><style>a{}</style>"));
  const std::optional<Response> response = get("app://localhost/plain.html");
  ASSERT_TRUE(response);
  const std::string policy = find_header(*response, "Content-Security-Policy")->value;
  EXPECT_NE(policy.find("script-src 'self';"), std::string::npos) << policy;
}

// Listing style-src as forbidden keeps nonces and hashes out of that directive. The placeholder
// must still disappear from the body, even though the header names no nonce for it.
TEST_F(PageServerTest, ForbiddenDirectivesAreLeftAsThePolicyStates) {
  config_.security.modification.forbidden_directives = {"style-src"};
  const std::optional<Response> response = get("app://localhost/two.html");
  ASSERT_TRUE(response);
  const std::string policy = find_header(*response, "Content-Security-Policy")->value;
  EXPECT_NE(policy.find("style-src 'self' 'unsafe-inline';"), std::string::npos) << policy;
  EXPECT_EQ(response->body.find("__STYLE_NONCE__"), std::string::npos);
}

TEST_F(PageServerTest, InvalidUtf8InAPageIsReplaced) {
  // Adding compressed bytes directly bypasses rewrite_page(), which refuses such a page, so the
  // invalid byte reaches the server and is replaced by U+FFFD there.
  bundle_.add_compressed("/odd.html", build::brotli_compress("<!DOCTYPE html><p>\xFF</p>"));
  const std::optional<Response> response = get("app://localhost/odd.html");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body, "<!DOCTYPE html><p>\xEF\xBF\xBD</p>");
}

}  // namespace
}  // namespace tavix
