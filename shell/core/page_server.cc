/*
 * Turns a request URL into a response: the path is resolved, looked up in the asset store under up
 * to four keys, and the bytes found are given a content type. Text served under an ".html" key is
 * also made valid UTF-8, stamped with nonces and sent with a policy header built from those same
 * nonces. The key that matched, not the one asked for, drives the later steps, so the lookup has
 * to come first. The store, the configuration and the log are held by reference and must outlive
 * the server.
 */
#include "page_server.h"

#include <charconv>

#include "content_type.h"
#include "csp_policy.h"
#include "log_text.h"
#include "nonce.h"
#include "request_path.h"

namespace tavix {
namespace {

constexpr std::string_view kScriptNoncePlaceholder = "__SCRIPT_NONCE__";
constexpr std::string_view kStyleNoncePlaceholder = "__STYLE_NONCE__";

// Replaces each placeholder, left to right, with a number of its own.
std::vector<uint64_t> stamp_nonces(std::string& text, std::string_view placeholder) {
  std::vector<uint64_t> nonces;
  // The search resumes behind the digits just written, so the loop ends and inserted text is not
  // scanned again.
  for (size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;) {
    const uint64_t nonce = random_nonce();
    // Twenty characters hold the largest 64-bit value, 18446744073709551615. to_chars writes no
    // terminator, hence the explicit length below.
    char digits[20];
    const size_t length = std::to_chars(digits, digits + sizeof digits, nonce).ptr - digits;
    text.replace(at, placeholder.size(), digits, length);
    at += length;
    nonces.push_back(nonce);
  }
  return nonces;
}

std::vector<HashSource> of_kind(const std::vector<HashSource>& hashes, HashKind kind) {
  std::vector<HashSource> list;
  for (const HashSource& h : hashes) {
    if (h.kind == kind) list.push_back(h);
  }
  return list;
}

}  // namespace

PageServer::PageServer(const AssetStore& store, const SecurityConfig& security, std::ostream& log)
    : store_(store),
      security_(security),
      policy_(CspPolicy::parse(security.content_security_policy)),
      log_(log) {}

// For "docs" the keys tried are "/docs", "/docs.html", "/docs/index.html" and at last
// "/index.html". `served_key` is written only on a hit, so it keeps its old value when all four
// miss.
std::optional<std::string> PageServer::lookup(const std::string& path,
                                              std::string* served_key) const {
  auto attempt = [&](std::string key) -> std::optional<std::string> {
    auto bytes = store_.get(key);
    if (bytes) *served_key = std::move(key);
    return bytes;
  };

  if (auto bytes = attempt(key_for_path(path))) return bytes;
  const std::string shown = loggable(path);
  log_ << "Asset `" << shown << "` not found; fallback to " << shown << ".html" << std::endl;
  if (auto bytes = attempt(key_for_path(path + ".html"))) return bytes;
  if (auto bytes = attempt(key_for_path(path + "/index.html"))) return bytes;
  return attempt("/index.html");
}

// Rewrites `page_text` in place and returns the header value naming the numbers it put there, so
// text and header belong together and must be sent as a pair.
std::string PageServer::page_policy(const std::string& key, std::string& page_text) const {
  const std::vector<HashSource> hashes = store_.hashes(key);
  const std::vector<HashSource> script_hashes = of_kind(hashes, HashKind::kScript);
  const std::vector<HashSource> style_hashes = of_kind(hashes, HashKind::kStyle);

  // Placeholders are always stamped, so that no page ever leaves with one in it; the policy
  // only names the nonces where its directive may be changed.
  const std::vector<uint64_t> script_nonces = stamp_nonces(page_text, kScriptNoncePlaceholder);
  const std::vector<uint64_t> style_nonces = stamp_nonces(page_text, kStyleNoncePlaceholder);
  // One slot for each directive handled below; `count` tells how many were filled, and only those
  // reach the policy. A further directive needs a larger array.
  CspExtension extensions[2];
  size_t count = 0;
  if (security_.modification.allows("script-src")) {
    extensions[count++] = {"script-src", script_nonces, script_hashes};
  }
  if (security_.modification.allows("style-src")) {
    extensions[count++] = {"style-src", style_nonces, style_hashes};
  }
  return policy_.header_with(std::span(extensions, count));
}

std::optional<Response> PageServer::handle(std::string_view url) const {
  const RequestPath request = resolve_request(url);
  std::string served_key;
  std::optional<std::string> bytes = lookup(request.path, &served_key);
  if (!bytes) return std::nullopt;

  Response response;
  response.headers.reserve(2);
  response.headers.push_back({"Access-Control-Allow-Origin", std::string(kAppOrigin)});
  if (served_key.ends_with(".html")) {
    // Pages the build step proved valid are sent as they are; any other text is repaired.
    std::string text =
        store_.valid_utf8(served_key) ? std::move(*bytes) : to_valid_utf8(*bytes);
    // Has to run before the text is moved into the body, because it still changes the text.
    std::string policy = page_policy(served_key, text);
    response.body = std::move(text);
    response.headers.push_back({"Content-Security-Policy", std::move(policy)});
  } else {
    response.body = std::move(*bytes);
  }
  // The file actually served decides: a missing "/x.svg" answered by the landing page is a page.
  response.content_type = std::string(content_type(served_key, response.body));
  return response;
}

}  // namespace tavix
