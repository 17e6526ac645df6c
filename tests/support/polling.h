// Waiting for a condition in tests, tools and benchmarks that have no event loop of their own
// to turn (a GTK program waits with gtk::spin_until instead).
#pragma once

#include <chrono>
#include <functional>

namespace tavix::test {

// Asks `done()` every `interval` until it holds; false when `timeout` passed first.
bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval = std::chrono::milliseconds(50));

}  // namespace tavix::test
