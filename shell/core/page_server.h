// Answers the web view's requests on the private origin from the asset store: lookup with
// fallbacks, content type, and for pages a Content-Security-Policy with fresh nonces.
// Called on the main thread; every request is answered afresh, nothing is cached.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "asset_store.h"
#include "config.h"
#include "csp_policy.h"

namespace tavix {

struct Header {
  std::string name;
  std::string value;
};

struct Response {
  int status = 200;
  std::string content_type;
  std::vector<Header> headers;  // besides the content type and length
  std::string body;
};

class PageServer {
 public:
  // `log` receives the one line written when a path falls back to its ".html" form; the path
  // shows there with its control characters escaped and cut when long (see loggable()).
  PageServer(const AssetStore& store, const SecurityConfig& security, std::ostream& log);

  // The response for a full request URL, or nothing when not even the landing page exists
  // (answered as a 404 with no headers and no body).
  std::optional<Response> handle(std::string_view url) const;

 private:
  std::optional<std::string> lookup(const std::string& path, std::string* served_key) const;
  std::string page_policy(const std::string& key, std::string& page_text) const;

  const AssetStore& store_;
  const SecurityConfig& security_;
  const CspPolicy policy_;  // parsed once; each page writes it out with its own sources
  std::ostream& log_;
};

}  // namespace tavix
