// tavix-window-trace: records what a window manager tells a decorated GTK 3 window, in the
// trace format the window model's replay tests read (tests/app/window_traces/README.md).
//
//   tavix-window-trace --wm NAME --scenario SCENARIO [--out FILE]
//
// SCENARIO: start, unmaximize-maximize, fullscreen-and-back or user-resize.
//
// The window is the client's main window as far as the window manager can tell: 1440×900,
// at least 1280×720, asked to be maximised before it maps. The user's requests are made as a
// pager makes them (EWMH client messages to the root window), so that any window manager acts
// on them as on a user's; on Wayland only the program's own requests exist.
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1440, kHeight = 900, kMinWidth = 1280, kMinHeight = 720;
// The window manager is done once nothing came for this long, or after the longest wait.
constexpr gint64 kQuietUs = 1500 * 1000, kLongestUs = 8 * 1000 * 1000;

struct Recorder {
  FILE* out = stdout;
  gint64 start_us = 0;
  gint64 last_event_us = 0;
  GtkWidget* window = nullptr;
  std::string last_line[8];  // per event kind, so that a repeat is left out
};

Recorder recorder;

enum Kind { kWorkArea, kExtents, kConfigure, kState, kUser };

void log_event(Kind kind, const std::string& text) {
  if (kind != kUser && recorder.last_line[kind] == text) return;
  recorder.last_line[kind] = text;
  const gint64 now = g_get_monotonic_time();
  recorder.last_event_us = now;
  std::fprintf(recorder.out, "%lld %s\n", static_cast<long long>((now - recorder.start_us) / 1000),
               text.c_str());
  std::fflush(recorder.out);
}

std::string four(const char* name, long a, long b, long c, long d) {
  return std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
         std::to_string(c) + " " + std::to_string(d);
}

bool is_x11() {
#ifdef GDK_WINDOWING_X11
  return GDK_IS_X11_DISPLAY(gdk_display_get_default());
#else
  return false;
#endif
}

void log_work_area() {
  GdkRectangle area{};
  gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
  log_event(kWorkArea, four("work_area", area.x, area.y, area.width, area.height));
}

#ifdef GDK_WINDOWING_X11
// The first `count` longs of a CARDINAL property, or none.
std::vector<long> cardinals(Window window, const char* name, unsigned long count) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  Atom type;
  int format;
  unsigned long items = 0, remaining;
  unsigned char* data = nullptr;
  std::vector<long> values;
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, count, False,
                         XA_CARDINAL, &type, &format, &items, &remaining, &data) == Success &&
      format == 32 && items == count) {
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  }
  if (data) XFree(data);
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  return values;
}

Window toplevel_xid() {
  GdkWindow* native = recorder.window ? gtk_widget_get_window(recorder.window) : nullptr;
  return native ? GDK_WINDOW_XID(native) : None;
}

// A window manager that states no work area (KWin, before a panel reserves room) leaves the
// whole screen to windows, as GDK takes it.
void log_x11_work_area() {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const std::vector<long> area = cardinals(DefaultRootWindow(display), "_NET_WORKAREA", 4);
  if (area.size() == 4) {
    log_event(kWorkArea, four("work_area", area[0], area[1], area[2], area[3]));
  } else {
    log_work_area();
  }
}

void log_x11_extents() {
  const std::vector<long> e = cardinals(toplevel_xid(), "_NET_FRAME_EXTENTS", 4);
  if (e.size() == 4) log_event(kExtents, four("extents", e[0], e[1], e[2], e[3]));
}

// The content area where the server has it now: a window manager's synthetic ConfigureNotify
// gives root coordinates, a real one those inside the frame.
void log_x11_configure(const XConfigureEvent& event) {
  Display* display = event.display;
  int x = event.x, y = event.y;
  if (!event.send_event) {
    Window child;
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    XTranslateCoordinates(display, event.window, DefaultRootWindow(display), 0, 0, &x, &y,
                          &child);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  }
  log_event(kConfigure, four("configure", x, y, event.width, event.height));
}

GdkFilterReturn on_x_event(GdkXEvent* native, GdkEvent*, gpointer) {
  const XEvent* event = static_cast<XEvent*>(native);
  const Window window = toplevel_xid();
  if (window == None) return GDK_FILTER_CONTINUE;
  if (event->type == ConfigureNotify && event->xconfigure.window == window) {
    log_x11_configure(event->xconfigure);
  } else if (event->type == PropertyNotify) {
    const char* name = XGetAtomName(event->xproperty.display, event->xproperty.atom);
    if (name && std::strcmp(name, "_NET_FRAME_EXTENTS") == 0 && event->xproperty.window == window) {
      log_x11_extents();
    } else if (name && std::strcmp(name, "_NET_WORKAREA") == 0) {
      log_x11_work_area();
    }
    if (name) XFree(const_cast<char*>(name));
  }
  return GDK_FILTER_CONTINUE;
}

// As a pager asks (source indication 2): the window manager treats it as the user's request.
void send_to_root(const char* message, long l0, long l1, long l2, long l3, long l4) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = toplevel_xid();
  event.xclient.message_type = XInternAtom(display, message, False);
  event.xclient.format = 32;
  const long data[] = {l0, l1, l2, l3, l4};
  std::copy(std::begin(data), std::end(data), event.xclient.data.l);
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

void user_state(bool add, const char* first, const char* second) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  send_to_root("_NET_WM_STATE", add ? 1 : 0, XInternAtom(display, first, False),
               second ? XInternAtom(display, second, False) : 0, 2, 0);
}
#endif

// GTK draws the title bar itself on Wayland: the decorations are that bar, an internal child
// of the window with the style class "titlebar".
void find_title_bar(GtkWidget* child, gpointer found) {
  if (gtk_style_context_has_class(gtk_widget_get_style_context(child), "titlebar")) {
    *static_cast<GtkWidget**>(found) = child;
  }
}

int title_bar_height() {
  GtkWidget* bar = nullptr;
  gtk_container_forall(GTK_CONTAINER(recorder.window), find_title_bar, &bar);
  return bar && gtk_widget_get_visible(bar) ? gtk_widget_get_allocated_height(bar) : 0;
}

// On Wayland the compositor tells no position: the content's size is what it asked for, or
// allowed, less the title bar.
void log_wayland_frame() {
  if (!recorder.window) return;
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(recorder.window), &width, &height);
  log_event(kExtents, four("extents", 0, 0, title_bar_height(), 0));
  log_event(kConfigure, four("configure", 0, 0, width, height));
}

gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer) {
  // The title bar's new height is known once the window is laid out at the new size.
  if (!is_x11()) {
    g_idle_add_full(G_PRIORITY_LOW, [](gpointer) {
      log_wayland_frame();
      return G_SOURCE_REMOVE;
    }, nullptr, nullptr);
  }
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer) {
  const GdkWindowState s = event->new_window_state;
  std::string flags;
  const std::pair<GdkWindowState, const char*> names[] = {
      {GDK_WINDOW_STATE_MAXIMIZED, "maximized"},
      {GDK_WINDOW_STATE_FULLSCREEN, "fullscreen"},
      {GDK_WINDOW_STATE_ICONIFIED, "hidden"},
      {GDK_WINDOW_STATE_FOCUSED, "focused"}};
  for (const auto& [flag, name] : names) {
    if (s & flag) flags += std::string(" ") + name;
  }
  log_event(kState, "state" + (flags.empty() ? std::string(" normal") : flags));
  if (!is_x11()) log_work_area();
  return FALSE;
}

// Runs the main loop until the window manager has been quiet for a while.
void settle() {
  recorder.last_event_us = g_get_monotonic_time();
  const gint64 until = recorder.last_event_us + kLongestUs;
  while (g_get_monotonic_time() < until &&
         g_get_monotonic_time() - recorder.last_event_us < kQuietUs) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(5000);
  }
}

void user_maximize(bool on) {
  log_event(kUser, on ? "user maximize" : "user unmaximize");
#ifdef GDK_WINDOWING_X11
  if (is_x11()) return user_state(on, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
#endif
  on ? gtk_window_maximize(GTK_WINDOW(recorder.window))
     : gtk_window_unmaximize(GTK_WINDOW(recorder.window));
}

void user_fullscreen(bool on) {
  log_event(kUser, on ? "user fullscreen" : "user unfullscreen");
#ifdef GDK_WINDOWING_X11
  if (is_x11()) return user_state(on, "_NET_WM_STATE_FULLSCREEN", nullptr);
#endif
  on ? gtk_window_fullscreen(GTK_WINDOW(recorder.window))
     : gtk_window_unfullscreen(GTK_WINDOW(recorder.window));
}

// A resize or a move of the content area, as a pager asks for one (_NET_MOVERESIZE_WINDOW,
// static gravity: the content's own position). Wayland has no such request.
void user_move_resize(bool move, int a, int b) {
  log_event(kUser, std::string(move ? "user move " : "user resize ") + std::to_string(a) + " " +
                       std::to_string(b));
#ifdef GDK_WINDOWING_X11
  if (!is_x11()) return;
  constexpr long kStaticGravity = 10, kSourcePager = 2L << 12;
  const long present = move ? (1L << 8) | (1L << 9) : (1L << 10) | (1L << 11);
  send_to_root("_NET_MOVERESIZE_WINDOW", kStaticGravity | present | kSourcePager, move ? a : 0,
               move ? b : 0, move ? 0 : a, move ? 0 : b);
#endif
}

bool run_scenario(const std::string& scenario) {
  // A window manager busy starting may map the window a while before it configures it.
  const gint64 until = g_get_monotonic_time() + kLongestUs;
  while (recorder.last_line[kConfigure].empty() && g_get_monotonic_time() < until) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(5000);
  }
  settle();
  if (scenario == "start") return true;
  if (scenario == "unmaximize-maximize") {
    user_maximize(false);
    settle();
    user_maximize(true);
    settle();
    user_maximize(false);
    settle();
    return true;
  }
  if (scenario == "fullscreen-and-back") {
    user_fullscreen(true);
    settle();
    user_fullscreen(false);
    settle();
    return true;
  }
  if (scenario == "user-resize") {
    user_maximize(false);
    settle();
    user_move_resize(false, 1000, 600);
    settle();
    user_move_resize(true, 100, 80);
    settle();
    user_move_resize(false, 600, 400);  // below the least size: refused or clamped
    settle();
    return true;
  }
  return false;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s --wm NAME --scenario start|unmaximize-maximize|fullscreen-and-back|"
               "user-resize [--out FILE]\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string wm, scenario, out_path;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--wm") wm = argv[i + 1];
    else if (option == "--scenario") scenario = argv[i + 1];
    else if (option == "--out") out_path = argv[i + 1];
    else return usage(argv[0]);
  }
  if (wm.empty() || scenario.empty() || (argc - 1) % 2 != 0) return usage(argv[0]);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  if (!out_path.empty() && !(recorder.out = std::fopen(out_path.c_str(), "w"))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out_path.c_str());
    return 1;
  }
  GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
  GdkRectangle screen{};
  gdk_monitor_get_geometry(monitor, &screen);
  std::fprintf(recorder.out, "# wm=%s session=%s screen=%dx%d\n", wm.c_str(),
               is_x11() ? "x11" : "wayland", screen.width, screen.height);
  std::fprintf(recorder.out,
               "# scenario=%s; window %dx%d, least %dx%d, maximised before it maps; "
               "recorded by tavix-window-trace\n",
               scenario.c_str(), kWidth, kHeight, kMinWidth, kMinHeight);
  recorder.start_us = g_get_monotonic_time();

  recorder.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(recorder.window);
  gtk_window_set_title(window, "window trace");
  gtk_window_set_default_size(window, kWidth, kHeight);
  GdkGeometry hints{};
  hints.min_width = kMinWidth;
  hints.min_height = kMinHeight;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  g_signal_connect(recorder.window, "configure-event", G_CALLBACK(on_configure), nullptr);
  g_signal_connect(recorder.window, "window-state-event", G_CALLBACK(on_window_state), nullptr);
#ifdef GDK_WINDOWING_X11
  if (is_x11()) {
    // The window manager's own windows come and go under GDK's requests (KWin's, as a window
    // goes full screen): an error about one is no fault of the window recorded.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    GdkWindow* root = gdk_get_default_root_window();
    gdk_window_set_events(root,
                          GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(nullptr, on_x_event, nullptr);
    log_x11_work_area();
  }
#endif
  if (!is_x11()) log_work_area();
  log_event(kUser, "user maximize");
  gtk_window_maximize(window);
  gtk_widget_show_all(recorder.window);
  const bool known = run_scenario(scenario);
  gtk_widget_destroy(std::exchange(recorder.window, nullptr));
  if (recorder.out != stdout) std::fclose(recorder.out);
  if (!known) return usage(argv[0]);
  return 0;
}
