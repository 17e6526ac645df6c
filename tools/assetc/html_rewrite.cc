/*
 * Parses a page once, gathers from the tree what needs a nonce or a hash, then edits a copy of the
 * source text. The tree is not turned back into HTML: scan_node fills a PageScan with offsets and
 * strings, and rewrite_page works from those after the walk, so the page keeps its own bytes apart
 * from the inserted attributes. Offsets and hashes both refer to the text before insertion.
 */
#include "assetc/html_rewrite.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>

#include "assetc/page_hashes.h"
#include "core/request_path.h"

namespace tavix::build {
namespace {

constexpr std::string_view kStyleNonceAttribute = " nonce=\"__STYLE_NONCE__\"";

struct GumboOutputDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

struct PageScan {
  std::string_view source;
  std::vector<size_t> style_insertions;  // offsets just before a style tag's closing ">"
  std::vector<std::string> script_blocks;
  std::vector<std::string> handler_values;
  std::vector<std::string> style_values;
};

// Gumbo adds elements the page leaves out, such as head and body. Their original tag is empty, so
// there is no place in the source to insert at or cut from.
bool tag_is_in_source(const GumboElement& element) {
  return element.original_tag.length > 0 && element.original_tag.data != nullptr;
}

// The raw text between the tags. Gumbo's end tag points into the buffer it parsed, so source must
// be that same buffer for the subtraction to hold. An 8-character script tag at offset 0 around
// a() gives start 8 and end 11; without an end tag the text runs to the end of the page.
std::string_view inline_content(const GumboElement& element, std::string_view source) {
  const size_t start = element.start_pos.offset + element.original_tag.length;
  const size_t end = element.original_end_tag.length > 0
                         ? static_cast<size_t>(element.original_end_tag.data - source.data())
                         : source.size();
  return end > start ? source.substr(start, end - start) : std::string_view{};
}

void scan_attributes(const GumboElement& element, PageScan& scan) {
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    const std::string_view name = attribute->name;
    // The size test leaves out an attribute named just "on".
    if (name.size() > 2 && name.starts_with("on")) {
      scan.handler_values.emplace_back(attribute->value);
    } else if (name == "style") {
      scan.style_values.emplace_back(attribute->value);
    }
  }
}

void scan_node(const GumboNode* node, PageScan& scan) {
  // Template elements are walked too, so inline code inside them is also hashed.
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
  const GumboElement& element = node->v.element;
  scan_attributes(element, scan);

  if (tag_is_in_source(element)) {
    if (element.tag == GUMBO_TAG_STYLE && !gumbo_get_attribute(&element.attributes, "nonce")) {
      // A 7-character style tag at offset 10 has its closing bracket at 10 + 7 - 1 = 16.
      scan.style_insertions.push_back(element.start_pos.offset + element.original_tag.length - 1);
    }
    if (element.tag == GUMBO_TAG_SCRIPT && !gumbo_get_attribute(&element.attributes, "src")) {
      const std::string_view content = inline_content(element, scan.source);
      // This text is cut from the raw source, so its newlines are still as typed and must be
      // normalized before hashing.
      if (!content.empty()) scan.script_blocks.push_back(normalize_newlines(content));
    }
  }
  for (unsigned i = 0; i < element.children.length; ++i) {
    scan_node(static_cast<const GumboNode*>(element.children.data[i]), scan);
  }
}

// Keeps the order of first appearance. All three fields are compared, so the same text used as a
// script block and as a handler stays as two entries.
void append_unique(std::vector<PageHash>& hashes, PageHash hash) {
  if (std::find(hashes.begin(), hashes.end(), hash) == hashes.end()) {
    hashes.push_back(std::move(hash));
  }
}

}  // namespace

Result<RewrittenPage> rewrite_page(std::string_view html) {
  if (!is_valid_utf8(html)) return Error::Invalid("not valid UTF-8");

  std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
  if (!output) return Error::Invalid("the HTML parser gave no document");

  PageScan scan{html, {}, {}, {}, {}};
  scan_node(output->root, scan);

  RewrittenPage page;
  page.html = std::string(html);
  // From the back, so that earlier offsets stay valid.
  for (auto it = scan.style_insertions.rbegin(); it != scan.style_insertions.rend(); ++it) {
    page.html.insert(*it, kStyleNonceAttribute);
  }
  for (const std::string& block : scan.script_blocks) {
    append_unique(page.hashes, {HashKind::kScript, false, sha256_source(block)});
  }
  for (const std::string& value : scan.handler_values) {
    append_unique(page.hashes, {HashKind::kScript, true, sha256_source(value)});
  }
  for (const std::string& value : scan.style_values) {
    append_unique(page.hashes, {HashKind::kStyle, true, sha256_source(value)});
  }
  return page;
}

}  // namespace tavix::build
