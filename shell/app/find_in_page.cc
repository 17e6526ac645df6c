/*
 * Words the find bar's match count, taking a zero or negative total as no match.
 */
#include "app/find_in_page.h"

namespace tavix {

std::string match_count_text(int current, int total) {
  if (total <= 0) return "无匹配";
  return "第 " + std::to_string(current) + " 项，共 " + std::to_string(total) + " 项";
}

}  // namespace tavix
