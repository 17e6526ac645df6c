// The front-end directory as an asset store that is built again whenever a file changes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "assetc/asset_bundle.h"
#include "core/result.h"

namespace tavix::dev {

class LiveStore {
 public:
  explicit LiveStore(std::filesystem::path root) : root_(std::move(root)) {}

  // The store for the directory as it is now; the error names the file that did not build.
  Result<const AssetStore*> current();

 private:
  std::string fingerprint() const;

  std::filesystem::path root_;
  std::string built_fingerprint_;
  std::unique_ptr<build::AssetBundle> bundle_;
};

}  // namespace tavix::dev
