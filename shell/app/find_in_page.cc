#include "app/find_in_page.h"

#include <algorithm>
#include <numeric>

namespace tavix {
namespace {

// Full-width forms of "!" to "~" stand at U+FF01 to U+FF5E, in the same order.
constexpr char32_t kFullWidthFirst = 0xFF01;
constexpr char32_t kFullWidthLast = 0xFF5E;
constexpr char32_t kWidthOffset = kFullWidthFirst - U'!';

// Decodes UTF-8; false when `text` is not valid UTF-8.
bool decode(std::string_view text, std::u32string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 0;
    if (!length || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    out.push_back(code);
    i += length;
  }
  return true;
}

std::string encode(const std::u32string& text) {
  std::string out;
  for (char32_t code : text) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string match_count_text(int current, int total) {
  if (total <= 0) return "无匹配";
  return "第 " + std::to_string(current) + " 项，共 " + std::to_string(total) + " 项";
}

std::vector<std::string> width_forms(std::string_view text) {
  std::u32string codes;
  if (!decode(text, codes)) return {std::string(text)};
  std::u32string half = codes;
  for (char32_t& code : half) {
    if (code >= kFullWidthFirst && code <= kFullWidthLast) code -= kWidthOffset;
  }
  std::u32string full = half;
  for (char32_t& code : full) {
    if (code >= U'!' && code <= U'~') code += kWidthOffset;
  }
  std::vector<std::string> forms = {encode(half)};
  if (full != half) forms.push_back(encode(full));
  return forms;
}

MatchWalk::MatchWalk(std::vector<int> counts) : counts_(std::move(counts)) {
  for (int& count : counts_) count = std::max(count, 0);
  total_ = std::accumulate(counts_.begin(), counts_.end(), 0);
  if (std::optional<std::size_t> first = first_form()) form_ = *first;
}

int MatchWalk::current() const {
  if (!total_) return 0;
  return std::accumulate(counts_.begin(), counts_.begin() + static_cast<long>(form_), 0) +
         index_ + 1;
}

std::optional<std::size_t> MatchWalk::first_form() const {
  for (std::size_t form = 0; form < counts_.size(); ++form) {
    if (counts_[form]) return form;
  }
  return std::nullopt;
}

std::optional<MatchWalk::Step> MatchWalk::next() {
  if (!total_) return std::nullopt;
  if (index_ + 1 < counts_[form_]) {
    ++index_;
    return Step{form_, Step::kNext};
  }
  std::size_t form = form_;
  do form = (form + 1) % counts_.size();
  while (!counts_[form]);
  index_ = 0;
  if (form == form_) return Step{form_, Step::kNext};  // the engine wraps around by itself
  form_ = form;
  return Step{form_, Step::kFirst};
}

std::optional<MatchWalk::Step> MatchWalk::previous() {
  if (!total_) return std::nullopt;
  if (index_ > 0) {
    --index_;
    return Step{form_, Step::kPrevious};
  }
  std::size_t form = form_;
  do form = (form + counts_.size() - 1) % counts_.size();
  while (!counts_[form]);
  index_ = counts_[form] - 1;
  if (form == form_) return Step{form_, Step::kPrevious};
  form_ = form;
  return Step{form_, Step::kLast};
}

}  // namespace tavix
