// The open pattern for outside addresses: any address is matched without running out of
// stack, and, for addresses short enough for the standard library's backtracking engine to
// take, exactly as the pattern's own ECMAScript dialect matches it.
#include <cstdint>
#include <regex>
#include <string>

#include "core/config.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tavix::LinkOpening links = tavix::make_config().link_opening;
  static const std::regex reference(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)",
                                    std::regex::ECMAScript);
  // std::regex recurses once per character; past a few thousand it may exhaust the stack.
  constexpr size_t kReferenceLimit = 2048;

  const std::string address(tavix::fuzz::text_of(data, size));
  const bool opens = links.may_open(address);
  if (address.size() <= kReferenceLimit) {
    tavix::fuzz::check(opens == std::regex_search(address, reference),
                       "the pattern means what it means in ECMAScript");
  }
  return 0;
}
