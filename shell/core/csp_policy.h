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

// What a page adds to one directive of the policy.
struct CspExtension {
  std::string_view directive;
  std::span<const uint64_t> nonces;
  std::span<const HashSource> hashes;
};

class CspPolicy {
 public:
  // Splits at ";", trims each piece, splits it at single spaces; a later duplicate directive
  // replaces an earlier one.
  static CspPolicy parse(std::string_view text);

  const std::vector<std::string>* sources(std::string_view directive) const;

  // The header: each directive in order with its sources, and each extension's directive
  // extended by 'self' when missing, then a nonce source per number, then the hashes in order,
  // with 'unsafe-hashes' before the first attribute hash. An extension with no nonces and no
  // hashes changes nothing; one for a directive the policy lacks adds it at the end. One
  // extension per directive.
  std::string header_with(std::span<const CspExtension> extensions) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> directives_;
};

}  // namespace tavix
