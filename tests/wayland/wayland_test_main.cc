// The Wayland test program: starts its own headless compositor, then runs the tests with GTK on
// Wayland only. The compositor is weston, or the desktop's own that TAVIX_TEST_COMPOSITOR names
// ("mutter" or "kwin"); where kwin_wayland cannot start here (some sandboxes refuse it), the
// program says why and ends with kSkipped. Listing the tests (as CTest does when it discovers them) needs no compositor.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "desktop_compositor.h"
#include "temp_folder.h"
#include "test_program.h"
#include "test_screen.h"
#include "wayland_test_compositor.h"
#include "weston_display.h"

namespace tavix::test {

std::string test_compositor = "weston";

}  // namespace tavix::test

namespace {

// What CTest counts as a skipped run (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

int run_tests() {
  // A home of its own, so that a test can tell that nothing was written anywhere.
  tavix::test::TempFolder home("tavix-wayland-home");
  if (home.path().empty()) return 1;
  tavix::test::use_private_home(home.path());

  const char* chosen = std::getenv("TAVIX_TEST_COMPOSITOR");
  if (chosen && *chosen) tavix::test::test_compositor = chosen;
  std::unique_ptr<tavix::test::WestonDisplay> weston;
  std::unique_ptr<tavix::test::DesktopCompositor> desktop;
  if (tavix::test::test_compositor == "weston") {
    auto started = tavix::test::WestonDisplay::start(tavix::test::kTestScreen);
    if (!started) {
      std::cerr << "wayland tests: " << started.error().message() << "\n";
      return 1;
    }
    weston = std::move(started).value();
  } else {
    auto started = tavix::test::DesktopCompositor::start(tavix::test::test_compositor,
                                                         tavix::test::kWaylandDesktopScreen);
    if (!started) {
      const bool may_skip = tavix::test::test_compositor == "kwin";
      std::cerr << "wayland tests: " << (may_skip ? "skipped, " : "")
                << started.error().message() << "\n";
      return may_skip ? kSkipped : 1;
    }
    desktop = std::move(started).value();
  }
  gdk_set_allowed_backends("wayland");
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { tavix::test::run_test_program(argc, argv, run_tests); }
