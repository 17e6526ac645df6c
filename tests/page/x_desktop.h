// The desktop as the X server sees it, for page and window tests: real input through the test
// extension (the pointer moves, buttons and keys go down and up as if a user did it), and the
// window manager's view of a window. No X types leak out of here.
#pragma once

#include <gtk/gtk.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config.h"

namespace tavix::test {

// A left click at a point of the screen, in GDK's logical pixels.
void click_on_screen(int x, int y);
// The pointer moved to a point of the screen, and the left button pressed or released there:
// the steps of a drag.
void move_pointer(int x, int y);
void left_button(bool down);
// A key chord in GTK's accelerator notation, e.g. "<Control>c" or "<Control><Shift>z".
void press_keys(std::string_view accelerator);
// The wheel turned `notches` clicks with the pointer at a point of the screen: negative away
// from the user (up), positive towards; with Ctrl held down throughout when `control`.
void turn_wheel(int x, int y, int notches, bool control);

// The title the window manager shows (_NET_WM_NAME).
std::string shown_title(GtkWindow* window);
// Whether the window manager has made this window the active one.
bool is_active_window(GtkWindow* window);
// The X server's time now, as a launcher stamps a start the user asked for (a realised window
// of this process is needed to ask).
uint32_t server_time(GtkWindow* window);
// Asks the window manager for a new content size (logical pixels), as a user dragging an edge
// does.
void request_user_resize(GtkWindow* window, Size size);
// Asks the window manager to maximise the window or to restore it, as a user double-clicking
// its title bar does.
void request_user_maximize(GtkWindow* window, bool maximized);

// Waits until the window manager has handled every request made of it before the call; false
// when `timeout` passed first.
bool window_manager_caught_up(std::chrono::milliseconds timeout);

// Asks the window manager to keep the window above others, or no longer, as a user choosing
// that from its window menu does.
void request_user_keep_above(GtkWindow* window, bool above);
// Whether the window manager keeps the window above others (_NET_WM_STATE_ABOVE).
bool is_kept_above(GtkWindow* window);

// Asks the window manager to minimise the window, as a user clicking its minimise button does.
void request_user_minimize(GtkWindow* window);
// Asks the window manager to close the window, as a user clicking its close button does.
void request_user_close(GtkWindow* window);

// A window's class hint (WM_CLASS): its instance name and its class name.
struct WindowClass {
  std::string instance;
  std::string name;
};
// The class hint of a window of process `pid` that the window manager manages; nothing while
// the process shows none.
std::optional<WindowClass> managed_window_class(pid_t pid);

}  // namespace tavix::test
