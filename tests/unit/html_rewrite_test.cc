/*
 * Checks the build step that prepares pages for the content policy. rewrite_page() parses a page,
 * puts a nonce placeholder into its style blocks and collects hashes of inline scripts, event
 * handlers and style attributes, leaving the remaining bytes alone. The last test runs the step
 * over a directory through AssetBundle and reads the stored page back. Browsers compare hashes
 * with the text they parsed, so the tests fix exactly which text is hashed.
 */
#include "assetc/html_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assetc/asset_bundle.h"
#include "assetc/page_hashes.h"

namespace tavix::build {
namespace {

// Picks the hash texts of one kind and one origin, block or attribute, in the order the page lists
// them.
std::vector<std::string> texts(const RewrittenPage& page, HashKind kind, bool for_attribute) {
  std::vector<std::string> out;
  for (const PageHash& h : page.hashes) {
    if (h.kind == kind && h.for_attribute == for_attribute) out.push_back(h.text);
  }
  return out;
}

// The page mixes upper case, existing attributes, a nonce already set, a self-closing form and a
// style inside svg. A nonce already there is kept, the placeholder goes right before the closing
// ">", and escaped markup in text is not taken for a tag.
TEST(HtmlRewriteTest, StyleBlocksGetThePlaceholderAndNothingElseMoves) {
  const std::string page =
      "<!DOCTYPE html>\n<html><head>\n<STYLE media=\"screen\">a{}</STYLE>\n"
      "<style nonce=\"kept\">b{}</style><style/></style>\n</head>"
      "<body><svg><style>c{}</style></svg><p>&lt;style&gt;</p></body></html>\n";
  const Result<RewrittenPage> rewritten = rewrite_page(page);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten.value().html,
            "<!DOCTYPE html>\n<html><head>\n"
            "<STYLE media=\"screen\" nonce=\"__STYLE_NONCE__\">a{}</STYLE>\n"
            "<style nonce=\"kept\">b{}</style><style/ nonce=\"__STYLE_NONCE__\"></style>\n</head>"
            "<body><svg><style nonce=\"__STYLE_NONCE__\">c{}</style></svg>"
            "<p>&lt;style&gt;</p></body></html>\n");
}

TEST(HtmlRewriteTest, ScriptBlocksAreHashedOverTheirExactText) {
  // The line breaks at both ends belong to the hashed text. Neither "p < 2" nor the split '</scr'
  // may end the block early.
  const std::string first = "\n  function go(p) { return p < 2 && '</scr' + 'ipt>'; }\n";
  const std::string page = "<!DOCTYPE html><body><script>" + first +
                           "</script><script src=\"x.js\"></script><script></script>"
                           "<script type=\"module\">1</script></body>";
  const Result<RewrittenPage> rewritten = rewrite_page(page);
  ASSERT_TRUE(rewritten);
  // Four script elements give two hashes: the one with src and the empty one add none.
  EXPECT_EQ(texts(rewritten.value(), HashKind::kScript, false),
            (std::vector<std::string>{sha256_source(first), sha256_source("1")}));
  // The SHA-256 of "1", checked against an independent tool.
  EXPECT_EQ(sha256_source("1"), "'sha256-a4ayc/80/OGda4BO/1o/V0etpOqiLx1JwB5S3beHW0s='");
}

// HTML parsing turns "\r\n" and a lone "\r" into "\n" before a script is read. Hashing the raw
// file bytes would give a value that no browser computes.
TEST(HtmlRewriteTest, CarriageReturnsAreHashedAsTheBrowserSeesThem) {
  const Result<RewrittenPage> rewritten =
      rewrite_page("<!DOCTYPE html>\r\n<body><script>\r\nvar a = 1;\rvar b;\r\n</script>");
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(texts(rewritten.value(), HashKind::kScript, false),
            std::vector<std::string>{sha256_source("\nvar a = 1;\nvar b;\n")});
}

// Character references are decoded first, so &quot; in one onclick and a plain quote in the other
// give the same text and share one hash. Likewise "width:&#x31;0px" is hashed as "width:10px".
// Neither "on" alone nor data-onclick counts as a handler.
TEST(HtmlRewriteTest, HandlerAndStyleAttributesAreHashedDecodedAndOnce) {
  const std::string page =
      "<!DOCTYPE html><body onload=\"start()\">"
      "<a onclick=\"toast(&quot;已复制&quot;)\" style=\"color:red\">x</a>"
      "<button onclick='toast(\"已复制\")' style=\"color:red\" onmouseover=\"go(&#39;crm&#39;)\">"
      "</button><div style=\"width:&#x31;0px\" on=\"x\" data-onclick=\"y\"></div>"
      "<script>go()</script></body>";
  const Result<RewrittenPage> rewritten = rewrite_page(page);
  ASSERT_TRUE(rewritten);
  const RewrittenPage& result = rewritten.value();

  EXPECT_EQ(texts(result, HashKind::kScript, true),
            (std::vector<std::string>{sha256_source("start()"), sha256_source("toast(\"已复制\")"),
                                      sha256_source("go('crm')")}));
  EXPECT_EQ(texts(result, HashKind::kStyle, true),
            (std::vector<std::string>{sha256_source("color:red"), sha256_source("width:10px")}));
  // Script blocks first, then handlers, then style attributes.
  EXPECT_EQ(result.hashes.front().text, sha256_source("go()"));
  EXPECT_FALSE(result.hashes.front().for_attribute);
  EXPECT_EQ(result.hashes.back().kind, HashKind::kStyle);
}

TEST(HtmlRewriteTest, PagesThatAreNotUtf8AreRefused) {
  // The byte 0xFF cannot occur in valid UTF-8.
  EXPECT_FALSE(rewrite_page("<!DOCTYPE html><p>\xFF</p>"));
}

TEST(AssetBundleTest, DirectoryBuildNamesTheFileAtFault) {
  const auto root = std::filesystem::temp_directory_path() / "tavix-bundle-test";
  // The folder has a fixed name and a failed ASSERT leaves before the cleanup at the end, so
  // remains of an earlier run are removed first.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "client");
  // The temporary stream closes at the end of the statement, so the file is fully written before
  // the bundle reads it.
  std::ofstream(root / "index.html") << "<!DOCTYPE html><style>a{}</style>";
  std::ofstream(root / "client" / "bad.html") << "<p>\xFE</p>";

  auto failed = AssetBundle::from_directory(root);
  ASSERT_FALSE(failed);
  // The message gives the path below the root, enough to find the file among pages with equal
  // names.
  EXPECT_NE(failed.error().message().find("client/bad.html"), std::string::npos);

  // With only this file gone the same directory builds, so it alone caused the failure.
  std::filesystem::remove(root / "client" / "bad.html");
  auto built = AssetBundle::from_directory(root);
  ASSERT_TRUE(built);
  EXPECT_EQ(built.value()->store().get("/index.html"),
            "<!DOCTYPE html><style nonce=\"__STYLE_NONCE__\">a{}</style>");
  // A missing root is an error, not an empty bundle.
  EXPECT_FALSE(AssetBundle::from_directory(root / "missing"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tavix::build
