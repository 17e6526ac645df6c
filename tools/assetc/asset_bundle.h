// A front-end directory turned into store entries in memory: what the build step writes into
// the client, and what the development server and the tests serve from directly.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assetc/html_rewrite.h"
#include "assetc/script_constants.h"
#include "core/asset_store.h"
#include "core/result.h"

namespace tavix::build {

struct BuiltAsset {
  std::string key;
  std::string brotli;
  std::vector<PageHash> hashes;
  size_t size = 0;  // of the bytes before compression; 0 when they are not known
  bool valid_utf8 = false;
};

class AssetBundle {
 public:
  // Every file under `root`, keyed "/" + its relative path; the error names the file at fault.
  // With `constants`, the scripts and style sheets get theirs written in first.
  static Result<std::unique_ptr<AssetBundle>> from_directory(
      const std::filesystem::path& root, const ScriptConstants* constants = nullptr);

  // Processes one file as the build step does: pages get their placeholders and hashes.
  Status add_file(std::string key, std::string_view bytes);
  // Stores bytes as they are, compressed or not: for testing what the store does with them.
  // Nothing is known of what they decompress to.
  void add_compressed(std::string key, std::string brotli, std::vector<PageHash> hashes = {});

  // Sorted by key.
  const std::vector<BuiltAsset>& assets() const { return assets_; }

  // A view over this bundle; valid while the bundle lives and nothing more is added.
  const AssetStore& store();

 private:
  void insert(BuiltAsset asset);

  std::vector<BuiltAsset> assets_;
  std::vector<std::vector<HashSource>> hash_views_;
  std::vector<AssetEntry> entry_views_;
  std::unique_ptr<AssetStore> store_;
};

// Brotli at quality 11 with the largest standard window.
std::string brotli_compress(std::string_view bytes);

}  // namespace tavix::build
