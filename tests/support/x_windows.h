// What the window manager of an X display knows of the windows on it.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tavix::test {

// The raw bytes of a window property, at most `longs` 32-bit units of it (each stored as a long
// when the property's format is 32).
std::string window_property(Display* display, Window window, const char* name, long longs);

// A window the window manager manages (_NET_CLIENT_LIST) whose owner (_NET_WM_PID) is `pid`.
// X errors from a window that goes away meanwhile are the caller's to ignore.
std::optional<Window> managed_window_of(Display* display, pid_t pid);
// Every such window.
std::vector<Window> managed_windows_of(Display* display, pid_t pid);

}  // namespace tavix::test
