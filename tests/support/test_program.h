// The main() of a test program that first sets up a display of its own: listing the tests needs
// none, and the program ends without tearing down the web views its tests leave to the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tavix::test {

// Parses the test flags, then runs `run_tests` (which sets up and calls RUN_ALL_TESTS) and ends
// the process with its status.
[[noreturn]] inline void run_test_program(int argc, char** argv,
                                          const std::function<int()>& run_tests) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = GTEST_FLAG_GET(list_tests) ? RUN_ALL_TESTS() : run_tests();
  std::fflush(nullptr);
  // The web view and its processes live until exit; their destructors would only wait on them.
  std::_Exit(result);
}

}  // namespace tavix::test
