// The size of the screen the test program runs on, from its command line.
#pragma once

#include "core/config.h"

namespace tavix::test {

extern Size test_screen;

}  // namespace tavix::test
