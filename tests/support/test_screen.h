// The screen every test display gives the client, in logical pixels: the page tests' X server
// (times the display scale) and the Wayland tests' compositor alike.
#pragma once

#include "core/config.h"

namespace tavix::test {

inline constexpr Size kTestScreen{2560, 1600};

}  // namespace tavix::test
