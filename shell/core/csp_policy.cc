/*
 * Turns a policy text into an ordered list of directives and writes it back as a header with a
 * page's nonces and hashes added. parse() copies the names and sources into strings, so its input
 * need not outlive the policy. header_with() changes nothing in the policy, so one parsed policy
 * can serve many pages. It writes the policy's own directives first, then those that only an
 * extension names.
 */
#include "csp_policy.h"

#include <algorithm>
#include <charconv>

namespace tavix {
namespace {

// Unicode white space as UTF-8: the ASCII and Latin-1 ones, and U+1680, U+2000–U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000.
size_t white_space_prefix(std::string_view s) {
  // Reads 0 past the end, a value no test below accepts, so a sequence cut short counts as no
  // white space.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(i < s.size() ? s[i] : 0); };
  const unsigned char b0 = byte(0);
  if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
  if (b0 == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
  if (b0 == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;
  if (b0 == 0xE2 && byte(1) == 0x80) {
    const unsigned char b2 = byte(2);
    if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
  }
  if (b0 == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;
  if (b0 == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
  return 0;
}

std::string_view trim(std::string_view s) {
  while (size_t n = white_space_prefix(s)) s.remove_prefix(n);
  // One forward pass finds the end, as white space may be one, two or three bytes long. For "a b "
  // the end moves to 1, then to 3, and the last space is dropped.
  size_t end = 0;  // just past the last character that is not white space
  for (size_t i = 0; i < s.size();) {
    if (size_t n = white_space_prefix(s.substr(i))) {
      i += n;
      continue;
    }
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    end = i;
  }
  return s.substr(0, end);
}

// Returns one part more than there are separators, empty ones included, so the result is never
// empty and parse() may call front(). The parts are views into the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Room for the product's policy with a few nonces and hashes added, so the header is written
// without growing.
constexpr size_t kHeaderReserve = 512;

}  // namespace

CspPolicy CspPolicy::parse(std::string_view text) {
  CspPolicy policy;
  for (std::string_view piece : split(text, ';')) {
    std::vector<std::string_view> words = split(trim(piece), ' ');
    std::string name(words.front());
    std::vector<std::string> sources(words.begin() + 1, words.end());
    auto existing = std::find_if(policy.directives_.begin(), policy.directives_.end(),
                                 [&](const auto& d) { return d.first == name; });
    if (existing != policy.directives_.end()) {
      // The directive keeps its first position: "a x; b y; a z" becomes "a z; b y".
      existing->second = std::move(sources);
    } else {
      policy.directives_.emplace_back(std::move(name), std::move(sources));
    }
  }
  return policy;
}

// Null means the directive is absent; one present without sources gives a pointer to an empty
// list. The pointer is into the policy and must not outlive it.
const std::vector<std::string>* CspPolicy::sources(std::string_view directive) const {
  for (const auto& [name, list] : directives_) {
    if (name == directive) return &list;
  }
  return nullptr;
}

std::string CspPolicy::header_with(std::span<const CspExtension> extensions) const {
  auto extension_of = [&](std::string_view directive) -> const CspExtension* {
    for (const CspExtension& e : extensions) {
      if (e.directive == directive && (!e.nonces.empty() || !e.hashes.empty())) return &e;
    }
    return nullptr;
  };

  std::string header;
  header.reserve(kHeaderReserve);
  auto write = [&](std::string_view name, std::span<const std::string> sources,
                   const CspExtension* extension) {
    if (!header.empty()) header += "; ";
    header += name;
    header += ' ';
    bool first = true;
    auto source = [&](std::string_view text) {
      if (!first) header += ' ';
      header += text;
      first = false;
    };
    for (const std::string& text : sources) source(text);
    if (!extension) return;

    if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) source("'self'");
    for (uint64_t nonce : extension->nonces) {
      // The largest 64-bit number has 20 digits, and to_chars() adds no terminating zero.
      char digits[20];
      const auto end = std::to_chars(digits, digits + sizeof digits, nonce).ptr;
      // Only the opening part goes through source(), which may put a space in front; the digits
      // and closing quote are appended directly so that no space splits them.
      source("'nonce-");
      header.append(digits, end);
      header += '\'';
    }
    bool unsafe_hashes_written = false;
    for (const HashSource& hash : extension->hashes) {
      if (hash.for_attribute && !unsafe_hashes_written) {
        source("'unsafe-hashes'");
        unsafe_hashes_written = true;
      }
      // The hash's kind is not looked at here, so the caller must pass only hashes that suit the
      // directive.
      source(hash.text);
    }
  };

  for (const auto& [name, list] : directives_) write(name, list, extension_of(name));
  for (const CspExtension& e : extensions) {
    // An extension without nonces or hashes fails the pointer comparison, as extension_of() never
    // returns it.
    if (!sources(e.directive) && extension_of(e.directive) == &e) write(e.directive, {}, &e);
  }
  return header;
}

}  // namespace tavix
