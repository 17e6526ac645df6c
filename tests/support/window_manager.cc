/*
 * Starts one of the known window managers as a child process and waits until it announces itself
 * on the X root window. start() gives it a folder, session variables and a bus of its own, then
 * watches the process and the root window together. On the way down the destructor stops the
 * process first; the bus and then the folder go after it, as members.
 */
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "desktop_session.h"
#include "polling.h"

namespace tavix::test {
namespace {

// `package` is wording for the error message and may name more than one package.
struct Known {
  const char* name;
  std::vector<std::string> command;
  const char* package;
};

// ukwm refuses to start outside an X11 session ("Unsupported session type").
const Known kKnown[] = {
    {"openbox", {"openbox", "--sm-disable"}, "openbox"},
    {"mutter", {"mutter", "--x11", "--replace"}, "mutter"},
    {"kwin", {"kwin_x11", "--replace"}, "kwin-x11 and kwin-style-breeze"},
    {"ukwm", {"env", "XDG_SESSION_TYPE=x11", "ukwm", "--replace"}, "ukwm"},
};

const Known* find(const std::string& name) {
  for (const Known& known : kKnown) {
    if (name == known.name) return &known;
  }
  return nullptr;
}

// A window manager that follows the EWMH convention sets this property on the root window to the
// id of one window. While it is absent, `count` is 0.
bool window_manager_running(Display* display) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, remaining;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                     &format, &count, &remaining, &data);
  if (data) XFree(data);
  return count == 1;
}

}  // namespace

Result<std::string> WindowManager::chosen() {
  const char* value = std::getenv("TAVIX_TEST_WINDOW_MANAGER");
  const std::string name = value && *value ? value : "openbox";
  // The names in the message are written by hand, so a new row in kKnown has to be added there
  // too.
  if (!find(name)) {
    return Error::Setup("TAVIX_TEST_WINDOW_MANAGER=" + name +
                        " is none of openbox, mutter, kwin, ukwm");
  }
  return name;
}

Result<std::unique_ptr<WindowManager>> WindowManager::start(const std::string& name) {
  const Known* known = find(name);
  if (!known) return Error::Setup("no window manager called " + name);
  std::unique_ptr<WindowManager> manager(new WindowManager(name));
  const std::filesystem::path session = manager->session_.path();
  if (session.empty()) return Error::Setup("cannot make a folder for the window manager");
  // The services the bus starts for the window manager live in its session too.
  const std::vector<std::string> own = desktop_session_environment(session);
  auto bus = SessionBus::start(own);
  if (!bus) return bus.error();
  manager->bus_ = std::move(bus).value();

  // env sets these variables for the window manager alone and then becomes that program, so
  // process_ is the manager's own pid. The bus entry follows `own` and therefore wins if both set
  // the same variable.
  std::vector<std::string> command = {"env"};
  command.insert(command.end(), own.begin(), own.end());
  command.push_back(manager->bus_->environment_entry());
  command.insert(command.end(), known->command.begin(), known->command.end());
  manager->process_ = spawn_quietly(command);

  // One connection watches for the window manager, so that the server is never left without
  // a client while it starts.
  const char* display_name = std::getenv("DISPLAY");
  Display* watch = XOpenDisplay(display_name);
  if (!watch) return Error::Setup(std::string("cannot connect to ") + (display_name ? display_name : "no display"));
  bool running = false, exited = false;
  // The result is not needed: the two flags tell running, ended and timed out apart.
  poll_until(
      [&] {
        // waitpid() returns 0 while the child runs. Once it returns the pid the child is reaped,
        // so the polling stops there and does not wait on it again.
        exited = waitpid(manager->process_, nullptr, WNOHANG) == manager->process_;
        running = !exited && window_manager_running(watch);
        return running || exited;
      },
      std::chrono::seconds(60));
  XCloseDisplay(watch);
  if (running) return manager;
  if (exited) {
    // The child is already reaped, and its pid may pass to another process; -1 keeps the
    // destructor from signalling it.
    manager->process_ = -1;
    return Error::Setup(name + " ended as it started (are the packages " + known->package +
                        " installed?)");
  }
  // Here the process still runs; the destructor of `manager` stops it on return.
  return Error::Setup(name + " did not start within 60 seconds");
}

WindowManager::~WindowManager() {
  // kill() with -1 would signal every process this user may signal.
  if (process_ <= 0) return;
  kill(process_, SIGTERM);
  waitpid(process_, nullptr, 0);
}

}  // namespace tavix::test
