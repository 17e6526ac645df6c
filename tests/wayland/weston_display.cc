/*
 * Runs weston as a child process and takes pictures of its output through weston-screenshooter.
 * start() changes this process's environment, which is how later clients find the compositor, so
 * it has to succeed before screenshot() is of use. The object owns the compositor and ends it when
 * destroyed.
 */
#include "weston_display.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

#include "child_process.h"

namespace tavix::test {
namespace fs = std::filesystem;

Result<std::unique_ptr<WestonDisplay>> WestonDisplay::start(Size screen) {
  std::unique_ptr<WestonDisplay> display(new WestonDisplay);
  const fs::path& runtime = display->runtime_dir_.path();
  if (runtime.empty()) return Error::Setup("cannot make a runtime directory");
  display->socket_ = "tavix-test-0";
  // Set before the spawn, because weston creates its socket in this directory.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // --debug offers the screenshooter to clients; with no configuration file nothing under the
  // home is read; the desktop shell maximises windows as a desktop does.
  display->compositor_ = spawn_quietly(
      {"weston", "--backend=headless-backend.so", "--use-pixman", "--no-config", "--debug",
       "--idle-time=0", "--width=" + std::to_string(screen.width),
       "--height=" + std::to_string(screen.height), "--socket=" + display->socket_,
       "--log=" + (runtime / "weston.log").string()},
      runtime);

  // WAYLAND_DISPLAY is set only once the socket answers. On failure the early return destroys
  // display, and with it a compositor that is still recorded there.
  const Status listening = wait_until_listening(display->compositor_, "weston",
                                                runtime / display->socket_,
                                                std::chrono::seconds(30));
  if (!listening) return listening.error();
  setenv("WAYLAND_DISPLAY", display->socket_.c_str(), 1);
  unsetenv("DISPLAY");
  return display;
}

Status WestonDisplay::screenshot(const fs::path& out) {
  // The screenshooter names its file after the time, in its working directory.
  TempFolder shots("tavix-screenshot");
  if (shots.path().empty()) return Error::Setup("cannot make a directory for the picture");
  // -1 does not read as a normal exit, so a status that was never filled in counts as a failure.
  int status = -1;
  pid_t shooter = spawn_quietly({"weston-screenshooter"}, shots.path());
  waitpid(shooter, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Error::Setup("weston-screenshooter failed");
  }
  // Stands as the answer if the directory turns out to be empty.
  Status result = Error::Setup("weston-screenshooter wrote no picture");
  for (const auto& entry : fs::directory_iterator(shots.path())) {
    std::error_code error;
    fs::copy_file(entry.path(), out, fs::copy_options::overwrite_existing, error);
    result = error ? Status(Error::Setup("cannot copy the picture to " + out.string()))
                   : OkStatus();
  }
  return result;
}

WestonDisplay::~WestonDisplay() {
  // -1 means nothing was started; passed to kill() it would signal every process the user may
  // signal.
  if (compositor_ > 0) {
    kill(compositor_, SIGTERM);
    // Members are destroyed after this body, so the runtime directory outlives the compositor.
    waitpid(compositor_, nullptr, 0);
  }
}

}  // namespace tavix::test
