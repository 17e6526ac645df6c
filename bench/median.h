// The middle of a benchmark's samples: steadier than the mean on a busy machine.
#pragma once

#include <algorithm>
#include <vector>

namespace tavix::bench {

// The middle value, or the mean of the two middle ones; 0 for no values.
inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace tavix::bench
