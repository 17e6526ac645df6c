// What the build step does to a page: nonce placeholders for style blocks and the page's
// hash list, worked out with a real HTML5 parser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/asset_store.h"
#include "core/result.h"

namespace tavix::build {

struct PageHash {
  HashKind kind;
  bool for_attribute;
  std::string text;  // 'sha256-…'
  friend bool operator==(const PageHash&, const PageHash&) = default;
};

struct RewrittenPage {
  std::string html;             // the original bytes with the style placeholders inserted
  std::vector<PageHash> hashes;  // script blocks, then handler values, then style attributes
};

// Fails when the page is not UTF-8: browsers would hash a different text than the one stored.
Result<RewrittenPage> rewrite_page(std::string_view html);

}  // namespace tavix::build
