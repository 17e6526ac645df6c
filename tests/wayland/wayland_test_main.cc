// The Wayland test program: starts its own headless weston, then runs the tests with GTK on
// Wayland only. Listing the tests (as CTest does when it discovers them) needs no compositor.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "test_screen.h"
#include "weston_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  // A home of its own, so that a test can tell that nothing was written anywhere.
  char home_template[] = "/tmp/tavix-wayland-home-XXXXXX";
  const char* home = mkdtemp(home_template);
  if (!home) return 1;
  setenv("HOME", home, 1);
  for (const char* variable :
       {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DOWNLOAD_DIR"}) {
    unsetenv(variable);
  }

  auto display = tavix::test::WestonDisplay::start(tavix::test::kTestScreen);
  if (!display) {
    std::cerr << "wayland tests: " << display.error().message() << "\n";
    return 1;
  }
  gdk_set_allowed_backends("wayland");
  int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  display.value().reset();
  std::filesystem::remove_all(home);
  std::_Exit(result);
}
