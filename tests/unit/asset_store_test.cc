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

TEST(AssetStoreTest, HashesAreTheGlobalListThenThePagesOwn) {
  const HashSource global[] = {{HashKind::kScript, false, "'sha256-g'"}};
  const HashSource page[] = {{HashKind::kStyle, true, "'sha256-p'"}};
  const AssetEntry entries[] = {{"/a.html", "", page}, {"/b.html", "", {}}};
  const AssetStore store(entries, global);

  const auto a = store.hashes("/a.html");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].text, "'sha256-g'");
  EXPECT_EQ(a[1].text, "'sha256-p'");
  EXPECT_EQ(store.hashes("/b.html").size(), 1u);
  EXPECT_EQ(store.hashes("/none.html").size(), 1u);
}

TEST(AssetStoreTest, BuiltInStoreHoldsTheFrontEnd) {
  const AssetStore& store = builtin_assets();
  ASSERT_FALSE(store.entries().empty());
  for (const AssetEntry& entry : store.entries()) {
    EXPECT_TRUE(store.get(entry.key).has_value()) << entry.key;
  }
}

}  // namespace
}  // namespace tavix
