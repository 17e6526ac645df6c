// The screen-size test program: `tavix_screen_size_tests WIDTHxHEIGHT` starts its own X display
// of that size with a window manager, then runs the tests on it. Listing the tests needs no
// display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "screen_size.h"
#include "temp_folder.h"
#include "virtual_display.h"

namespace tavix::test {

Size test_screen;

}  // namespace tavix::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  tavix::Size& screen = tavix::test::test_screen;
  if (argc != 2 || std::sscanf(argv[1], "%dx%d", &screen.width, &screen.height) != 2 ||
      screen.width <= 0 || screen.height <= 0) {
    std::cerr << "usage: " << argv[0] << " [gtest options] WIDTHxHEIGHT\n";
    return 2;
  }
  int result = 1;
  {
    tavix::test::TempFolder home("tavix-screen-home");
    if (home.path().empty()) return 1;
    tavix::test::use_private_home(home.path());
    auto display = tavix::test::VirtualDisplay::start(screen);
    if (!display) {
      std::cerr << "screen size tests: " << display.error().message() << "\n";
      return 1;
    }
    gdk_set_allowed_backends("x11");
    result = RUN_ALL_TESTS();
  }
  std::fflush(nullptr);
  // The web view and its processes live until exit; their destructors would only wait on them.
  std::_Exit(result);
}
