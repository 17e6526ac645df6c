/*
 * Brings up a headless mutter or KWin with a session folder and bus of its own, then points this
 * process at it. The order in start matters: folders, KWin's copy if needed, the bus, the
 * compositor, and only once its socket exists this process's variables, so a failed start leaves
 * those as they were. The destructor ends the compositor before its bus and folder are released.
 */
#include "desktop_compositor.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "child_process.h"
#include "desktop_session.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

// A Wayland socket name is relative to XDG_RUNTIME_DIR. Each session has its own runtime folder,
// so one fixed name does not clash between them.
constexpr const char* kSocket = "tavix-test-0";

// The installed kwin_wayland carries a file capability (cap_sys_resource) that some sandboxes
// refuse to execute. A copy has none; it must keep the name, as KWin loads its own platform
// plugin only into a program called kwin_wayland.
fs::path kwin_without_capability(const fs::path& folder) {
  const fs::path copy = folder / "bin" / "kwin_wayland";
  std::error_code error;
  fs::create_directories(copy.parent_path(), error);
  // This call sets `error` afresh and fails too if the folder could not be made, so the one check
  // below covers both steps.
  fs::copy_file("/usr/bin/kwin_wayland", copy, fs::copy_options::overwrite_existing, error);
  return error ? fs::path() : copy;
}

std::vector<std::string> command_for(const std::string& name, Size screen,
                                     const fs::path& kwin) {
  const std::string width = std::to_string(screen.width), height = std::to_string(screen.height);
  // Any other name gets the KWin command, so start checks the name first. For 1280x800 mutter
  // takes one "1280x800" argument, KWin two separate numbers.
  if (name == "mutter") {
    return {"mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
            width + "x" + height, "--wayland-display=" + std::string(kSocket)};
  }
  return {kwin.string(), "--virtual", "--width", width, "--height", height, "--no-lockscreen",
          "--socket", kSocket};
}

}  // namespace

Result<std::unique_ptr<DesktopCompositor>> DesktopCompositor::start(const std::string& name,
                                                                    Size screen) {
  if (name != "mutter" && name != "kwin") return Error::Setup("no compositor called " + name);
  std::unique_ptr<DesktopCompositor> compositor(new DesktopCompositor);
  const fs::path session = compositor->session_.path();
  if (session.empty()) return Error::Setup("cannot make a folder for the compositor");
  const std::vector<std::string> own = desktop_session_environment(session);
  const fs::path runtime = session / "run";
  fs::path kwin;
  if (name == "kwin" && (kwin = kwin_without_capability(session)).empty()) {
    return Error::Setup("kwin_wayland is not installed (package kwin-wayland)");
  }
  // The services the bus starts for the compositor live in its session too.
  auto bus = SessionBus::start(own);
  if (!bus) return bus.error();
  compositor->bus_ = std::move(bus).value();

  // spawn_quietly passes on this process's environment, so env removes the developer's displays
  // and sets the session's entries. env then replaces itself with the compositor, which makes
  // process_ the compositor's own pid.
  std::vector<std::string> command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
  command.insert(command.end(), own.begin(), own.end());
  command.push_back(compositor->bus_->environment_entry());
  const std::vector<std::string> program = command_for(name, screen, kwin);
  command.insert(command.end(), program.begin(), program.end());
  compositor->process_ = spawn_quietly(command, session);

  const Status listening = wait_until_listening(compositor->process_, name, runtime / kSocket,
                                                std::chrono::seconds(60));
  // After a timeout process_ is still set, and destroying `compositor` on return ends it.
  if (!listening) return listening.error();
  // These affect displays opened from now on, so start has to come before GTK opens its display in
  // this process.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("WAYLAND_DISPLAY", kSocket, 1);
  unsetenv("DISPLAY");
  return compositor;
}

DesktopCompositor::~DesktopCompositor() {
  if (process_ <= 0) return;
  kill(process_, SIGTERM);
  waitpid(process_, nullptr, 0);
}

}  // namespace tavix::test
