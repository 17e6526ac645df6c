#include "x_desktop.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "drive/wait.h"
#include "x_windows.h"

namespace tavix::test {
namespace {

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

Window xid(GtkWindow* window) {
  return gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window)));
}

Atom atom(const char* name) { return XInternAtom(x_display(), name, False); }

std::string property(Window window, const char* name, long longs) {
  return window_property(x_display(), window, name, longs);
}

// A request to the window manager about `window`, as a client message to the root window.
void ask_window_manager(GtkWindow* window, const char* message, std::array<long, 5> data) {
  Display* display = x_display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid(window);
  event.xclient.message_type = atom(message);
  event.xclient.format = 32;
  for (size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

void send_key(Display* display, KeySym symbol, bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
}

// GDK counts in logical pixels; the X server in the screen's own, this many times as many.
int screen_scale() { return gdk_window_get_scale_factor(gdk_get_default_root_window()); }

}  // namespace

void click_on_screen(int x, int y) {
  move_pointer(x, y);
  left_button(true);
  left_button(false);
}

void move_pointer(int x, int y) {
  const int scale = screen_scale();
  XTestFakeMotionEvent(x_display(), -1, x * scale, y * scale, CurrentTime);
  XFlush(x_display());
}

void left_button(bool down) {
  XTestFakeButtonEvent(x_display(), 1, down ? True : False, CurrentTime);
  XFlush(x_display());
}

void press_keys(std::string_view accelerator) {
  guint key = 0;
  GdkModifierType modifiers{};
  gtk_accelerator_parse(std::string(accelerator).c_str(), &key, &modifiers);
  std::vector<KeySym> held;
  if (modifiers & GDK_CONTROL_MASK) held.push_back(XK_Control_L);
  if (modifiers & GDK_SHIFT_MASK) held.push_back(XK_Shift_L);
  if (modifiers & GDK_MOD1_MASK) held.push_back(XK_Alt_L);
  Display* display = x_display();
  for (KeySym symbol : held) send_key(display, symbol, true);
  send_key(display, key, true);
  send_key(display, key, false);
  for (auto it = held.rbegin(); it != held.rend(); ++it) send_key(display, *it, false);
  XFlush(display);
}

void turn_wheel(int x, int y, int notches, bool control) {
  move_pointer(x, y);
  Display* display = x_display();
  if (control) send_key(display, XK_Control_L, true);
  const unsigned button = notches < 0 ? 4 : 5;  // X's buttons for the wheel up and down
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  if (control) send_key(display, XK_Control_L, false);
  XFlush(display);
}

std::string shown_title(GtkWindow* window) { return property(xid(window), "_NET_WM_NAME", 1024); }

uint32_t server_time(GtkWindow* window) {
  return gdk_x11_get_server_time(gtk_widget_get_window(GTK_WIDGET(window)));
}

bool is_active_window(GtkWindow* window) {
  std::string active = property(DefaultRootWindow(x_display()), "_NET_ACTIVE_WINDOW", 1);
  return active.size() == sizeof(long) &&
         *reinterpret_cast<const long*>(active.data()) == static_cast<long>(xid(window));
}

void request_user_resize(GtkWindow* window, Size size) {
  // Width and height, asked for by a user.
  const int scale = screen_scale();
  ask_window_manager(window, "_NET_MOVERESIZE_WINDOW",
                     {(1 << 10) | (1 << 11) | (2 << 12), 0, 0, size.width * scale,
                      size.height * scale});
}

void request_user_close(GtkWindow* window) {
  ask_window_manager(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2, 0, 0, 0});  // 2: a user
}

std::optional<WindowClass> managed_window_class(pid_t pid) {
  // A listed window may be gone by the time it is read: no X error must end the tests for it.
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(display);
  std::optional<WindowClass> found;
  if (std::optional<Window> client = managed_window_of(x_display(), pid)) {
    // Two strings, each ending in a NUL.
    const std::string hint = property(*client, "WM_CLASS", 256);
    const size_t end = hint.find('\0');
    found = end == std::string::npos
                ? WindowClass{}
                : WindowClass{hint.substr(0, end), std::string(hint.c_str() + end + 1)};
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return found;
}

void request_user_maximize(GtkWindow* window, bool maximized) {
  ask_window_manager(window, "_NET_WM_STATE",
                     {maximized ? 1 : 0,  // add or remove
                      static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                      static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ")),
                      2});  // by a user
}

namespace {

bool supported(const char* hint) {
  const std::string hints = property(DefaultRootWindow(x_display()), "_NET_SUPPORTED", 1024);
  const long wanted = static_cast<long>(atom(hint));
  for (size_t at = 0; at + sizeof(long) <= hints.size(); at += sizeof(long)) {
    if (*reinterpret_cast<const long*>(hints.data() + at) == wanted) return true;
  }
  return false;
}

// The window manager states the frame it would give a window it does not manage yet when
// asked, in turn with everything asked of it before: a window of its own, never shown, asks.
bool frame_extents_answered(std::chrono::milliseconds timeout) {
  Display* display = x_display();
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = probe;
  event.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  const bool answered = gtk::spin_until(
      [&] { return !property(probe, "_NET_FRAME_EXTENTS", 4).empty(); }, timeout);
  XDestroyWindow(display, probe);
  XFlush(display);
  return answered;
}

// KWin does not offer that request. Every window manager owns its manager selection
// (WM_S<screen>) and answers a request for it, in turn with everything asked of it before; the
// answer comes on a connection of the test's own, which GTK's event loop does not read.
bool manager_selection_answered(std::chrono::milliseconds timeout) {
  XSync(x_display(), False);
  Display* own = XOpenDisplay(DisplayString(x_display()));
  if (!own) return false;
  const Window requestor = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 1, 1, 0, 0, 0);
  const std::string manager = "WM_S" + std::to_string(DefaultScreen(own));
  XConvertSelection(own, XInternAtom(own, manager.c_str(), False),
                    XInternAtom(own, "TIMESTAMP", False), XInternAtom(own, "TAVIX_PROBE", False),
                    requestor, CurrentTime);
  XFlush(own);
  XEvent answer;
  const bool answered = gtk::spin_until(
      [&] { return XCheckTypedWindowEvent(own, requestor, SelectionNotify, &answer) == True; },
      timeout);
  XCloseDisplay(own);
  return answered;
}

}  // namespace

bool window_manager_caught_up(std::chrono::milliseconds timeout) {
  return supported("_NET_REQUEST_FRAME_EXTENTS") ? frame_extents_answered(timeout)
                                                 : manager_selection_answered(timeout);
}

void request_user_keep_above(GtkWindow* window, bool above) {
  ask_window_manager(window, "_NET_WM_STATE",
                     {above ? 1 : 0, static_cast<long>(atom("_NET_WM_STATE_ABOVE")), 0, 2});
}

bool is_kept_above(GtkWindow* window) {
  const std::string states = property(xid(window), "_NET_WM_STATE", 32);
  const long above = static_cast<long>(atom("_NET_WM_STATE_ABOVE"));
  for (size_t at = 0; at + sizeof(long) <= states.size(); at += sizeof(long)) {
    if (*reinterpret_cast<const long*>(states.data() + at) == above) return true;
  }
  return false;
}

void request_user_minimize(GtkWindow* window) {
  ask_window_manager(window, "WM_CHANGE_STATE", {IconicState});
}

}  // namespace tavix::test
