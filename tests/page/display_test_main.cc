// The main of the page and client test programs: starts their own X display with a window
// manager, then runs the tests. Listing the tests (as CTest does when it discovers them) needs
// no display.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "drive/display_scale.h"
#include "session_bus.h"
#include "temp_folder.h"
#include "test_program.h"
#include "test_screen.h"
#include "virtual_display.h"

namespace {

int run_tests() {
  // A home of its own, so that a test can tell that nothing was written anywhere.
  tavix::test::TempFolder home("tavix-page-home");
  if (home.path().empty()) return 1;
  tavix::test::use_private_home(home.path());

  // A system bus of the tests' own: pages rest while the desktop's power saver is on, and the
  // tests must not follow the machine's power profile. A test that sets one starts a stand-in
  // power-profiles service there.
  auto system_bus = tavix::test::SessionBus::start();
  if (!system_bus) {
    std::cerr << program_invocation_short_name << ": " << system_bus.error().message() << "\n";
    return 1;
  }
  const std::string entry = system_bus.value()->environment_entry();
  setenv("DBUS_SYSTEM_BUS_ADDRESS", entry.substr(entry.find('=') + 1).c_str(), 1);

  // Under GDK_SCALE the same logical screen takes that many times the pixels.
  const int scale = tavix::gtk::display_scale();
  auto display = tavix::test::VirtualDisplay::start(
      {tavix::test::kTestScreen.width * scale, tavix::test::kTestScreen.height * scale});
  if (!display) {
    std::cerr << program_invocation_short_name << ": " << display.error().message() << "\n";
    return 1;
  }
  gdk_set_allowed_backends("x11");
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { tavix::test::run_test_program(argc, argv, run_tests); }
