#include "weston_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "child_process.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

bool has_exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

}  // namespace

Result<std::unique_ptr<WestonDisplay>> WestonDisplay::start(Size screen) {
  std::unique_ptr<WestonDisplay> display(new WestonDisplay);
  char runtime_template[] = "/tmp/tavix-wayland-XXXXXX";  // mkdtemp makes it 0700
  if (!mkdtemp(runtime_template)) return Error::Setup("cannot make a runtime directory");
  display->runtime_dir_ = runtime_template;
  display->socket_ = "tavix-test-0";
  setenv("XDG_RUNTIME_DIR", runtime_template, 1);
  // --debug offers the screenshooter to clients; with no configuration file nothing under the
  // home is read; the desktop shell maximises windows as a desktop does.
  display->compositor_ = spawn_quietly(
      {"weston", "--backend=headless-backend.so", "--use-pixman", "--no-config", "--debug",
       "--idle-time=0", "--width=" + std::to_string(screen.width),
       "--height=" + std::to_string(screen.height), "--socket=" + display->socket_,
       "--log=" + (display->runtime_dir_ / "weston.log").string()},
      display->runtime_dir_);

  // The socket appears once the compositor listens; the desktop shell's own client then
  // draws the panel, which a screenshot shows.
  const fs::path socket = display->runtime_dir_ / display->socket_;
  bool listening = false, exited = false;
  for (int tries = 0; tries < 600 && !listening && !exited; ++tries) {
    exited = has_exited(display->compositor_);
    listening = !exited && fs::exists(socket);
    if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (exited) {
    display->compositor_ = -1;
    return Error::Setup("weston ended as it started (is the weston package installed?)");
  }
  if (!listening) return Error::Setup("weston did not listen within 30 seconds");
  setenv("WAYLAND_DISPLAY", display->socket_.c_str(), 1);
  unsetenv("DISPLAY");
  return display;
}

Status WestonDisplay::screenshot(const fs::path& out) {
  // The screenshooter names its file after the time, in its working directory.
  char shots_template[] = "/tmp/tavix-screenshot-XXXXXX";
  if (!mkdtemp(shots_template)) return Error::Setup("cannot make a directory for the picture");
  const fs::path shots = shots_template;
  int status = -1;
  pid_t shooter = spawn_quietly({"weston-screenshooter"}, shots);
  waitpid(shooter, &status, 0);
  Status result = Error::Setup("weston-screenshooter failed");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    for (const auto& entry : fs::directory_iterator(shots)) {
      std::error_code error;
      fs::copy_file(entry.path(), out, fs::copy_options::overwrite_existing, error);
      result = error ? Status(Error::Setup("cannot copy the picture to " + out.string()))
                     : OkStatus();
    }
  }
  fs::remove_all(shots);
  return result;
}

WestonDisplay::~WestonDisplay() {
  if (compositor_ > 0) {
    kill(compositor_, SIGTERM);
    waitpid(compositor_, nullptr, 0);
  }
  if (!runtime_dir_.empty()) fs::remove_all(runtime_dir_);
}

}  // namespace tavix::test
