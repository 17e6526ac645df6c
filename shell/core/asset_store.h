// The front end's files, Brotli-compressed at build time, with each page's hash sources.
// The store is a read-only view over tables it does not own (the generated built-in tables, or
// an AssetBundle for the development server and tests); it keeps no state between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

enum class HashKind { kScript, kStyle };

// A CSP hash source such as 'sha256-…'. Attribute hashes (inline event handlers and style
// attributes) only take effect when 'unsafe-hashes' stands before them in the directive.
struct HashSource {
  HashKind kind;
  bool for_attribute;
  std::string_view text;
};

struct AssetEntry {
  std::string_view key;  // "/" + path relative to the front-end directory
  std::string_view brotli;
  std::span<const HashSource> hashes;
  // What the build step knew of the bytes it compressed: their length (0 when unknown), so the
  // output is sized once, and whether they are valid UTF-8, so a page needs no repair pass.
  size_t size = 0;
  bool valid_utf8 = false;
};

class AssetStore {
 public:
  // `entries` must be sorted by key; both spans must outlive the store.
  AssetStore(std::span<const AssetEntry> entries, std::span<const HashSource> global_hashes);

  // The decompressed bytes, or nothing when the key is absent or its bytes do not decompress.
  std::optional<std::string> get(std::string_view key) const;

  // Whether the build step proved the key's bytes valid UTF-8; false for an absent key.
  bool valid_utf8(std::string_view key) const;

  // The global hash list followed by the key's own list.
  std::vector<HashSource> hashes(std::string_view key) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  const AssetEntry* find(std::string_view key) const;

  std::span<const AssetEntry> entries_;
  std::span<const HashSource> global_hashes_;
};

// The store compiled into the client from the front-end directory.
const AssetStore& builtin_assets();

}  // namespace tavix
