/*
 * Watches and controls a client running as a process of its own, through an X connection opened
 * just for that. start() passes the test's DISPLAY on and hands the child to attach(), which opens
 * the connection, finds the window by process id and then waits for its menu bar. A caller gets
 * the object only after that, so the queries and close() work on a display and window id already
 * in place.
 */
#include "client_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

#include "polling.h"
#include "x_windows.h"

namespace tavix::test {
namespace {

// Xlib ignores the return value; returning at all is what matters, as the default handler ends the
// program.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// X errors (a window that went away between two calls) are ignored while one lives; the
// previous handler, GDK's in the page tests, comes back afterwards.
class IgnoredXErrors {
 public:
  explicit IgnoredXErrors(Display* display)
      : display_(display), previous_(XSetErrorHandler(ignore_x_error)) {}
  ~IgnoredXErrors() {
    // Errors arrive asynchronously, so this round trip brings in those of requests already sent
    // while they are still ignored; without it they could reach the previous handler.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace

struct ClientProcess::X {
  Display* display = nullptr;
  Window window = 0;

  ~X() {
    if (display) XCloseDisplay(display);
  }

  bool find_window_of(pid_t pid) {
    IgnoredXErrors quiet(display);
    window = managed_window_of(display, pid).value_or(0);
    return window != 0;
  }

  // The menu bar is drawn once its row shows more than one colour: the items' titles on its
  // background. (The page below is not waited for: painting it is the web engine's business
  // and may take long on a display without graphics hardware.)
  bool shows_its_menu_bar() {
    IgnoredXErrors quiet(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable) {
      return false;
    }
    // XGetImage fails for a rectangle reaching outside the window, so a window 300 wide is read
    // over 300 pixels, not 400.
    const int width = std::min(attributes.width, 400);
    XImage* row = XGetImage(display, window, 0, 10, width, 1, AllPlanes, ZPixmap);
    if (!row) return false;
    std::set<unsigned long> colours;
    for (int x = 0; x < width; ++x) colours.insert(XGetPixel(row, x, 0));
    XDestroyImage(row);
    return colours.size() > 1;
  }
};

Result<std::unique_ptr<ClientProcess>> ClientProcess::start(std::vector<std::string> environment) {
  const char* display_name = std::getenv("DISPLAY");
  if (!display_name) return Error::Setup("no test display");
  environment.push_back(std::string("DISPLAY=") + display_name);
  Result<std::unique_ptr<ChildProcess>> process = start_client(std::move(environment));
  if (!process) return process.error();
  return attach(std::move(process).value());
}

Result<std::unique_ptr<ClientProcess>> ClientProcess::attach(
    std::unique_ptr<ChildProcess> process) {
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<ClientProcess> client(new ClientProcess);
  client->x_ = std::make_unique<X>();
  const char* display_name = std::getenv("DISPLAY");
  if (!display_name || !(client->x_->display = XOpenDisplay(display_name))) {
    return Error::Setup("no test display");
  }
  client->process_ = std::move(process);
  const pid_t pid = client->process_->pid();
  // Each of the two waits has its own 20 s, so a slow start may take 40 s in all. Returning early
  // destroys the client object and the process handle it owns.
  if (!poll_until([&] { return client->x_->find_window_of(pid); }, std::chrono::seconds(20))) {
    return Error::Setup("the client's window never appeared; it wrote: " +
                        client->process_->standard_error());
  }
  if (!poll_until([&] { return client->x_->shows_its_menu_bar(); }, std::chrono::seconds(20))) {
    return Error::Setup("the client's window never showed its menu bar");
  }
  return client;
}

ClientProcess::~ClientProcess() = default;

Size ClientProcess::size() const {
  IgnoredXErrors quiet(x_->display);
  // Zeroed first, so a window that has gone gives 0 by 0.
  XWindowAttributes attributes{};
  XGetWindowAttributes(x_->display, x_->window, &attributes);
  return {attributes.width, attributes.height};
}

uint32_t ClientProcess::pixel(int x, int y) const {
  IgnoredXErrors quiet(x_->display);
  XImage* image = XGetImage(x_->display, x_->window, x, y, 1, 1, AllPlanes, ZPixmap);
  // A failed read gives 0, the same value as a black pixel.
  if (!image) return 0;
  const auto value = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return value;
}

std::vector<uint32_t> ClientProcess::page_rows() const {
  IgnoredXErrors quiet(x_->display);
  const Size shown = size();
  std::vector<uint32_t> rows;
  // Integer division picks the rows: a height of 900 gives 337, 450, 562 and 787. One failed read
  // drops the rows gathered so far, so the result is either complete or empty.
  for (int eighth : {3, 4, 5, 7}) {
    XImage* row = XGetImage(x_->display, x_->window, 0, shown.height * eighth / 8, shown.width, 1,
                            AllPlanes, ZPixmap);
    if (!row) return {};
    for (int x = 0; x < shown.width; ++x) {
      rows.push_back(static_cast<uint32_t>(XGetPixel(row, x, 0) & 0xFFFFFF));
    }
    XDestroyImage(row);
  }
  return rows;
}

void ClientProcess::minimize() {
  XIconifyWindow(x_->display, x_->window, DefaultScreen(x_->display));
  // No reply is awaited, so the request has to be pushed out here; the window may not be minimised
  // yet on return.
  XFlush(x_->display);
}

bool ClientProcess::is_minimized() const {
  IgnoredXErrors quiet(x_->display);
  const std::string state = window_property(x_->display, x_->window, "WM_STATE", 1);
  // Xlib hands over 32-bit property items as longs, so one item fills sizeof(long) bytes, 8 on
  // 64-bit Linux. An empty result fails the size test before the cast reads anything.
  return state.size() == sizeof(long) &&
         *reinterpret_cast<const long*>(state.data()) == IconicState;
}

bool ClientProcess::is_active() const {
  IgnoredXErrors quiet(x_->display);
  const std::string active =
      window_property(x_->display, DefaultRootWindow(x_->display), "_NET_ACTIVE_WINDOW", 1);
  return active.size() == sizeof(long) &&
         *reinterpret_cast<const long*>(active.data()) == static_cast<long>(x_->window);
}

int ClientProcess::window_count() const {
  IgnoredXErrors quiet(x_->display);
  return static_cast<int>(managed_windows_of(x_->display, process_->pid()).size());
}

::testing::AssertionResult ClientProcess::close() {
  Display* display = x_->display;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x_->window;
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // asked for by the user
  // The message names the client's window but goes to the root window with these masks, because
  // that is where the window manager listens.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  std::optional<int> status = process_->wait_for(std::chrono::seconds(20));
  if (!status) return ::testing::AssertionFailure() << "the client still runs 20 s after its close";
  // Death by a signal fails WIFEXITED; an exit with status 1 fails the second test and shows as
  // wait status 256 in the message.
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the client ended with wait status " << *status
                                       << "; its standard error:\n" << process_->standard_error();
}

}  // namespace tavix::test
