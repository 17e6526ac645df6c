/*
 * Sleeps between checks on the calling thread; the condition is asked before the deadline is
 * looked at, so even a zero timeout gets one check.
 */
#include "polling.h"

#include <thread>

namespace tavix::test {

bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(interval);
  }
  return true;
}

}  // namespace tavix::test
