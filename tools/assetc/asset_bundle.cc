/*
 * Gathers files into a list of compressed assets sorted by key and builds an AssetStore from it on
 * demand. from_directory() walks a tree and passes each file to add_file(), which rewrites pages
 * before compressing; add_compressed() takes data that is compressed already. Both end in
 * insert(), which drops the built store, and store() makes a new one when next asked.
 */
#include "assetc/asset_bundle.h"

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/request_path.h"

namespace tavix::build {
namespace {

Result<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error::Invalid(path.string() + ": cannot be read");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error::Invalid(path.string() + ": cannot be read");
  return bytes;
}

}  // namespace

std::string brotli_compress(std::string_view bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  // Goes in as the room in the buffer and comes back as the bytes written, which is why the buffer
  // is cut to it afterwards.
  size_t size = out.size();
  BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                        bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

Status AssetBundle::add_file(std::string key, std::string_view bytes) {
  std::string stored(bytes);
  std::vector<PageHash> hashes;
  if (key.ends_with(".html")) {
    Result<RewrittenPage> page = rewrite_page(bytes);
    if (!page) return page.error();
    stored = std::move(page.value().html);
    hashes = std::move(page.value().hashes);
  }
  // Size and validity describe the text as stored, after a page's rewriting and before
  // compression.
  const size_t size = stored.size();
  const bool valid_utf8 = is_valid_utf8(stored);
  insert({std::move(key), brotli_compress(stored), std::move(hashes), size, valid_utf8});
  return OkStatus();
}

void AssetBundle::add_compressed(std::string key, std::string brotli,
                                 std::vector<PageHash> hashes) {
  // The text is not unpacked here, so the size and the UTF-8 flag keep BuiltAsset's defaults.
  insert({std::move(key), std::move(brotli), std::move(hashes)});
}

// A key occurs once: adding /b to /a and /c puts it between them, and adding /b again replaces the
// first.
void AssetBundle::insert(BuiltAsset asset) {
  auto at = std::lower_bound(assets_.begin(), assets_.end(), asset.key,
                             [](const BuiltAsset& a, const std::string& k) { return a.key < k; });
  if (at != assets_.end() && at->key == asset.key) {
    *at = std::move(asset);
  } else {
    assets_.insert(at, std::move(asset));
  }
  // The store was built from the list as it stood before this change.
  store_.reset();
}

// The reference holds until the next file is added, since insert() destroys the store.
const AssetStore& AssetBundle::store() {
  if (store_) return *store_;
  hash_views_.clear();
  entry_views_.clear();
  for (const BuiltAsset& asset : assets_) {
    std::vector<HashSource>& views = hash_views_.emplace_back();
    for (const PageHash& h : asset.hashes) views.push_back({h.kind, h.for_attribute, h.text});
  }
  // The hash lists are complete by now, and index i pairs each asset with its own.
  for (size_t i = 0; i < assets_.size(); ++i) {
    const BuiltAsset& asset = assets_[i];
    entry_views_.push_back(
        {asset.key, asset.brotli, hash_views_[i], asset.size, asset.valid_utf8});
  }
  store_ = std::make_unique<AssetStore>(entry_views_, std::span<const HashSource>{});
  return *store_;
}

Result<std::unique_ptr<AssetBundle>> AssetBundle::from_directory(
    const std::filesystem::path& root, const ScriptConstants* constants) {
  auto bundle = std::make_unique<AssetBundle>();
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(root, error), end;
  if (error) return Error::Invalid(root.string() + ": " + error.message());

  for (; it != end; it.increment(error)) {
    if (error) return Error::Invalid(root.string() + ": " + error.message());
    if (it->is_directory()) continue;
    const std::filesystem::path& path = it->path();
    // Anything else, such as a socket or a dangling link, fails the build rather than being left
    // out.
    if (!it->is_regular_file()) return Error::Invalid(path.string() + ": not a regular file");

    Result<std::string> bytes = read_file(path);
    if (!bytes) return bytes.error();
    // With root ui, the file ui/client/login.html gets the key /client/login.html.
    const std::string key = "/" + path.lexically_relative(root).generic_string();
    // Constants go in before add_file() compresses the text; with a null pointer scripts and style
    // sheets stay as they are.
    if (constants && (key.ends_with(".js") || key.ends_with(".css"))) {
      bytes = substitute_constants(bytes.value(), *constants);
      if (!bytes) return Error::Invalid(path.string() + ": " + bytes.error().message());
    }
    Status added = bundle->add_file(key, bytes.value());
    if (!added) return Error::Invalid(path.string() + ": " + added.error().message());
  }
  // A failed increment() turns the iterator into the end one, so the loop stops and the error is
  // picked up here instead of yielding a partial bundle.
  if (error) return Error::Invalid(root.string() + ": " + error.message());
  return bundle;
}

}  // namespace tavix::build
