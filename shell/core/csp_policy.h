// A Content-Security-Policy as an ordered directive map, extended per page with nonces and
// hash sources before it is written into the response header.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "asset_store.h"

namespace tavix {

class CspPolicy {
 public:
  // Splits at ";", trims each piece, splits it at single spaces; a later duplicate directive
  // replaces an earlier one.
  static CspPolicy parse(std::string_view text);

  // Adds 'self' when missing, then a nonce source per number, then the hashes in order, with
  // 'unsafe-hashes' before the first attribute hash. Nothing changes when both lists are empty.
  void extend(std::string_view directive, std::span<const uint64_t> nonces,
              std::span<const HashSource> hashes);

  const std::vector<std::string>* sources(std::string_view directive) const;
  std::string to_header() const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> directives_;
};

}  // namespace tavix
