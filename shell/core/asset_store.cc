/*
 * Finds Brotli-compressed assets by key in a sorted table and decompresses them afresh on each
 * get(). find() is the lookup shared by get(), valid_utf8() and hashes(). An unknown key yields
 * nothing, false, or the global hashes alone.
 */
#include "asset_store.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tavix {
namespace {

// Decodes straight into the string it returns; with the right size it is allocated once.
std::optional<std::string> decompress(std::string_view compressed, size_t expected_size) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;

  // Without a stated size this is a first guess: 100 compressed bytes give 656, doubled to 1312 if
  // that is too small. The added 256 keeps the buffer from being empty, which doubling could never
  // grow.
  std::string out(expected_size > 0 ? expected_size : 4 * compressed.size() + 256, '\0');
  size_t written = 0;
  size_t available_in = compressed.size();
  auto* next_in = reinterpret_cast<const uint8_t*>(compressed.data());
  BrotliDecoderResult result;
  for (;;) {
    size_t available_out = out.size() - written;
    // Worked out again on each pass, since resize() may move the buffer.
    auto* next_out = reinterpret_cast<uint8_t*>(out.data()) + written;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    written = out.size() - available_out;
    // The whole input is supplied at once, so a request for more input means a truncated stream
    // and ends the loop as a failure.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) break;
    out.resize(2 * out.size());
  }
  BrotliDecoderDestroyInstance(state);

  // Trailing bytes after a complete stream are as corrupt as a truncated one.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  out.resize(written);
  return out;
}

}  // namespace

AssetStore::AssetStore(std::span<const AssetEntry> entries,
                       std::span<const HashSource> global_hashes)
    : entries_(entries), global_hashes_(global_hashes) {}

const AssetEntry* AssetStore::find(std::string_view key) const {
  // The binary search relies on entries_ being sorted by key; it lands on the first key not less
  // than the one sought, hence the equality check afterwards.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

std::optional<std::string> AssetStore::get(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (!entry) return std::nullopt;
  return decompress(entry->brotli, entry->size);
}

bool AssetStore::valid_utf8(std::string_view key) const {
  const AssetEntry* entry = find(key);
  return entry && entry->valid_utf8;
}

std::vector<HashSource> AssetStore::hashes(std::string_view key) const {
  std::vector<HashSource> list(global_hashes_.begin(), global_hashes_.end());
  if (const AssetEntry* entry = find(key)) {
    list.insert(list.end(), entry->hashes.begin(), entry->hashes.end());
  }
  return list;
}

}  // namespace tavix
