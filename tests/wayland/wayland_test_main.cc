// The Wayland test program: starts its own headless weston, then runs the tests with GTK on
// Wayland only. Listing the tests (as CTest does when it discovers them) needs no compositor.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "temp_folder.h"
#include "test_program.h"
#include "test_screen.h"
#include "weston_display.h"

namespace {

int run_tests() {
  // A home of its own, so that a test can tell that nothing was written anywhere.
  tavix::test::TempFolder home("tavix-wayland-home");
  if (home.path().empty()) return 1;
  tavix::test::use_private_home(home.path());

  auto display = tavix::test::WestonDisplay::start(tavix::test::kTestScreen);
  if (!display) {
    std::cerr << "wayland tests: " << display.error().message() << "\n";
    return 1;
  }
  gdk_set_allowed_backends("wayland");
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { tavix::test::run_test_program(argc, argv, run_tests); }
