/*
 * Starts the client as a separate process and watches it from outside over an X connection opened
 * here. `start` spawns the program, then polls for a window owned by the child's pid and after
 * that for a drawn menu bar, so a client it returns has a window for `size`, `pixel` and `close`
 * to address. A positive `pid_` means the child is still to be reaped: the destructor kills and
 * reaps it, unless `close` has already seen it end.
 */
#include "running_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace tavix::test {
namespace {

using Clock = std::chrono::steady_clock;

// The condition is tested before the deadline, so it runs at least once even with a zero timeout.
bool poll_until(const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// X errors (a window that went away between two calls) are ignored while one lives; the
// previous handler, GDK's in the page tests, comes back afterwards.
class IgnoredXErrors {
 public:
  explicit IgnoredXErrors(Display* display)
      : display_(display), previous_(XSetErrorHandler(ignore_x_error)) {}
  ~IgnoredXErrors() {
    // Xlib reports errors asynchronously. The round trip brings in those of earlier requests while
    // they are still ignored; otherwise a late one would reach the previous handler, and Xlib's
    // default handler ends the program.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

// Empty when the property is missing, the window is gone or the items are not 32 bits wide, so
// callers need no separate error path.
std::vector<unsigned long> longs_property(Display* display, Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count = 0, remaining;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                     AnyPropertyType, &type, &format, &count, &remaining, &data);
  std::vector<unsigned long> values;
  if (data && format == 32) {
    // Xlib hands over format 32 items as an array of C longs, even where a long has 64 bits;
    // reading them as `uint32_t` would split each value there.
    auto* longs = reinterpret_cast<unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

struct RunningClient::X {
  Display* display = nullptr;
  Window window = 0;

  ~X() {
    if (display) XCloseDisplay(display);
  }

  // The window manager's client window whose owner is `pid`.
  bool find_window_of(pid_t pid) {
    IgnoredXErrors quiet(display);
    for (unsigned long candidate :
         longs_property(display, DefaultRootWindow(display), "_NET_CLIENT_LIST")) {
      std::vector<unsigned long> owner = longs_property(display, candidate, "_NET_WM_PID");
      if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid) {
        window = candidate;
        return true;
      }
    }
    return false;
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
    // XGetImage fails when the rectangle reaches outside the window, so a window narrower than 400
    // pixels is read only to its own width.
    const int width = std::min(attributes.width, 400);
    XImage* row = XGetImage(display, window, 0, 10, width, 1, AllPlanes, ZPixmap);
    if (!row) return false;
    std::set<unsigned long> colours;
    for (int x = 0; x < width; ++x) colours.insert(XGetPixel(row, x, 0));
    XDestroyImage(row);
    return colours.size() > 1;
  }
};

Result<std::unique_ptr<RunningClient>> RunningClient::start(std::vector<std::string> environment) {
  std::unique_ptr<RunningClient> client(new RunningClient);
  client->x_ = std::make_unique<X>();
  const char* display_name = std::getenv("DISPLAY");
  if (!display_name || !(client->x_->display = XOpenDisplay(display_name))) {
    return Error::Setup("no test display");
  }
  environment.push_back(std::string("DISPLAY=") + display_name);
  // A client built with the sanitizers runs under the test program's settings for them.
  for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "G_SLICE"}) {
    if (const char* value = std::getenv(variable)) {
      environment.push_back(std::string(variable) + "=" + value);
    }
  }
  // The entries point into the strings of `environment`, which must not change from here until the
  // spawn. The child gets exactly this list and inherits nothing else.
  std::vector<char*> env;
  for (std::string& entry : environment) env.push_back(entry.data());
  env.push_back(nullptr);
  char* argv[] = {const_cast<char*>(TAVIX_CLIENT_PATH), nullptr};
  if (posix_spawn(&client->pid_, TAVIX_CLIENT_PATH, nullptr, nullptr, argv, env.data()) != 0) {
    return Error::Setup("cannot start " + std::string(TAVIX_CLIENT_PATH));
  }
  // On a timeout here or below, returning the error destroys `client`, whose destructor ends the
  // child already started.
  if (!poll_until([&] { return client->x_->find_window_of(client->pid_); },
                  std::chrono::seconds(20))) {
    return Error::Setup("the client's window never appeared");
  }
  if (!poll_until([&] { return client->x_->shows_its_menu_bar(); }, std::chrono::seconds(20))) {
    return Error::Setup("the client's window never showed its menu bar");
  }
  return client;
}

RunningClient::~RunningClient() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

Size RunningClient::size() const {
  IgnoredXErrors quiet(x_->display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(x_->display, x_->window, &attributes);
  return {attributes.width, attributes.height};
}

uint32_t RunningClient::pixel(int x, int y) const {
  IgnoredXErrors quiet(x_->display);
  XImage* image = XGetImage(x_->display, x_->window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  // Keeps the low 24 bits, dropping whatever a deeper visual has above them: 0xFF0E1B33 becomes
  // 0x0E1B33.
  const auto value = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return value;
}

// Asks the window manager, through the root window, to close the window. True only for an exit
// with status 0; a death by signal, another status or 20 seconds without an end gives false.
bool RunningClient::close() {
  Display* display = x_->display;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x_->window;
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // asked for by the user
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  int status = 0;
  bool ended = poll_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
                          std::chrono::seconds(20));
  if (!ended) return false;
  // The child is reaped and its pid may be reused, so the destructor must not signal it. After a
  // timeout the pid stays set and the destructor still kills the child.
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tavix::test
