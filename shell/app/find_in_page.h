// Finding text in the page: what the find bar says of its matches, the forms of a text that find
// the same words, and the walk through the matches of those forms one after another. Shared by
// every backend; the engine finds the matches of one form at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The find bar's words for the match at 1-based `current` of `total`: "第 3 项，共 12 项", or
// "无匹配" when there is none.
std::string match_count_text(int current, int total);

// The forms of `text` to look for so that full-width and half-width letters, digits and signs
// find each other: `text` with every full-width one made half-width, then, where it differs,
// with every half-width one made full-width. Spaces and other characters stay as they are; text
// that is not UTF-8 is its own only form.
std::vector<std::string> width_forms(std::string_view text);

// Where the find bar stands among the matches of each form, in the order of the forms. A step
// past the last match of one form goes on to the first of the next form that has any, and past
// the last form back to the first.
class MatchWalk {
 public:
  // How the engine reaches the match a step goes to.
  struct Step {
    enum Kind {
      kNext,      // the next match of the form it is on
      kPrevious,  // the previous one
      kFirst,     // the form's first match: its search started anew
      kLast,      // its last: started anew, then one back
    };
    std::size_t form;
    Kind kind;
  };

  // `counts[i]`: how many matches form i has. Starts on the first match of the first form that
  // has any.
  explicit MatchWalk(std::vector<int> counts);

  int total() const { return total_; }
  // 1-based, 0 when there is no match.
  int current() const;
  // The form the walk starts on; nothing when no form has a match.
  std::optional<std::size_t> first_form() const;

  std::optional<Step> next();
  std::optional<Step> previous();

 private:
  std::vector<int> counts_;
  int total_ = 0;
  std::size_t form_ = 0;
  int index_ = 0;  // within form_
};

}  // namespace tavix
