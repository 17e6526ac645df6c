// What the find bar says of the matches of the text it looks for in the page. Shared by every
// backend.
#pragma once

#include <string>

namespace tavix {

// The find bar's words for the match at 1-based `current` of `total`: "第 3 项，共 12 项", or
// "无匹配" when there is none.
std::string match_count_text(int current, int total);

}  // namespace tavix
