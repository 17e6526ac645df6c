// The page test program: starts its own X display with a window manager, then runs the tests.
// Listing the tests (as CTest does when it discovers them) needs no display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "virtual_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  // A home of its own, so that a test can tell that nothing was written anywhere.
  char home_template[] = "/tmp/tavix-page-home-XXXXXX";
  const char* home = mkdtemp(home_template);
  if (!home) return 1;
  setenv("HOME", home, 1);
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                               "XDG_DOWNLOAD_DIR", "XDG_RUNTIME_DIR"}) {
    unsetenv(variable);
  }

  // Under GDK_SCALE the same logical screen takes that many times the pixels.
  const char* scale_text = std::getenv("GDK_SCALE");
  const int scale = scale_text && std::atoi(scale_text) > 1 ? std::atoi(scale_text) : 1;
  auto display = tavix::test::VirtualDisplay::start({2560 * scale, 1600 * scale});
  if (!display) {
    std::cerr << "page tests: " << display.error().message() << "\n";
    return 1;
  }
  gdk_set_allowed_backends("x11");
  int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  display.value().reset();
  std::filesystem::remove_all(home);
  std::_Exit(result);
}
