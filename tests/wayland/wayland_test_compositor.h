// Which compositor the Wayland test program runs on: "weston" (the default), "mutter" or
// "kwin", from TAVIX_TEST_COMPOSITOR. Only weston offers tests its screenshots.
#pragma once

#include <string>

#include "core/config.h"
#include "test_screen.h"

namespace tavix::test {

extern std::string test_compositor;
// A desktop's compositor runs at a laptop's screen size.
inline constexpr Size kWaylandDesktopScreen{1366, 768};
// The output the tests run on.
inline Size wayland_test_screen() {
  return test_compositor == "weston" ? kTestScreen : kWaylandDesktopScreen;
}

}  // namespace tavix::test
