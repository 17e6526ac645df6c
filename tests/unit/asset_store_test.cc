/*
 * Checks how an asset store looks up, decompresses and describes its files, damaged and wrongly
 * described ones included. Some tests fill an AssetBundle and read its store(); others build an
 * AssetStore straight from arrays of entries, to choose the recorded size or the hashes
 * themselves. The last one goes through the built-in assets.
 */
#include "core/asset_store.h"

#include <gtest/gtest.h>

#include "assetc/asset_bundle.h"

namespace tavix {
namespace {

using build::AssetBundle;
using build::PageHash;

TEST(AssetStoreTest, GetDecompressesAndMissesAreEmpty) {
  AssetBundle bundle;
  ASSERT_TRUE(bundle.add_file("/a.css", "body{}"));
  std::string compressed = build::brotli_compress("hello");
  // Three kinds of damage: a stream cut in half, a whole stream with a byte after its end, and
  // bytes that were never compressed. Each must read as missing, not as partial text.
  bundle.add_compressed("/corrupt.css", compressed.substr(0, compressed.size() / 2));
  bundle.add_compressed("/trailing.css", compressed + "x");
  bundle.add_compressed("/garbage.css", "not brotli at all");
  const AssetStore& store = bundle.store();

  EXPECT_EQ(store.get("/a.css"), "body{}");
  EXPECT_EQ(store.get("/missing.css"), std::nullopt);
  EXPECT_EQ(store.get("a.css"), std::nullopt);  // keys compare exactly
  EXPECT_EQ(store.get("/A.css"), std::nullopt);
  EXPECT_EQ(store.get("/corrupt.css"), std::nullopt);
  EXPECT_EQ(store.get("/trailing.css"), std::nullopt);
  EXPECT_EQ(store.get("/garbage.css"), std::nullopt);
}

TEST(AssetStoreTest, WhatTheBuildStepKnewOfTheBytes) {
  AssetBundle bundle;
  // The three escaped bytes form one UTF-8 character.
  ASSERT_TRUE(bundle.add_file("/page.html", "<!DOCTYPE html><p>\xE4\xB8\xAD</p>"));
  // In UTF-8 the byte E9 opens a three-byte sequence, but a quote follows it, so the file is not
  // valid.
  ASSERT_TRUE(bundle.add_file("/latin1.css", "p{content:'\xE9'}"));
  bundle.add_compressed("/raw.html", build::brotli_compress("<p>ok</p>"));
  const AssetStore& store = bundle.store();

  EXPECT_TRUE(store.valid_utf8("/page.html"));
  EXPECT_FALSE(store.valid_utf8("/latin1.css"));
  EXPECT_FALSE(store.valid_utf8("/raw.html"));  // stored as given: nothing proved
  EXPECT_FALSE(store.valid_utf8("/missing.html"));
  EXPECT_EQ(store.get("/raw.html"), "<p>ok</p>");
}

TEST(AssetStoreTest, ARecordedSizeThatIsWrongStillDecodesTheWholeFile) {
  const std::string text(100000, 'x');
  const std::string compressed = build::brotli_compress(text);
  // The recorded sizes are 0, 1, 99999, the true 100000 and 400000. A decoder that trusted them
  // would cut the text short or return too much.
  for (size_t size : {size_t{0}, size_t{1}, text.size() - 1, text.size(), 4 * text.size()}) {
    const AssetEntry entries[] = {{"/a.txt", compressed, {}, size, false}};
    EXPECT_EQ(AssetStore(entries, {}).get("/a.txt"), text) << size;
  }
}

TEST(AssetStoreTest, HashesAreTheGlobalListThenThePagesOwn) {
  const HashSource global[] = {{HashKind::kScript, false, "'sha256-g'"}};
  const HashSource page[] = {{HashKind::kStyle, true, "'sha256-p'"}};
  const AssetEntry entries[] = {{"/a.html", "", page}, {"/b.html", "", {}}};
  const AssetStore store(entries, global);

  const auto a = store.hashes("/a.html");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].text, "'sha256-g'");
  EXPECT_EQ(a[1].text, "'sha256-p'");
  // A page without hashes of its own still gets the global one, and so does a key that is not in
  // the store.
  EXPECT_EQ(store.hashes("/b.html").size(), 1u);
  EXPECT_EQ(store.hashes("/none.html").size(), 1u);
}

TEST(AssetStoreTest, BuiltInStoreHoldsTheFrontEnd) {
  const AssetStore& store = builtin_assets();
  // An empty store would pass the loop below without checking anything.
  ASSERT_FALSE(store.entries().empty());
  for (const AssetEntry& entry : store.entries()) {
    EXPECT_TRUE(store.get(entry.key).has_value()) << entry.key;
  }
}

}  // namespace
}  // namespace tavix
