// A desktop's own Wayland compositor, headless, for the tests that run on Wayland: mutter as
// GNOME runs it, or kwin_wayland as KDE runs it, with one virtual output of the test's size. It
// gets a session of its own (home, runtime folder of mode 0700, session bus), and the test
// process's XDG_RUNTIME_DIR and WAYLAND_DISPLAY point at it (DISPLAY is cleared).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/result.h"
#include "session_bus.h"
#include "temp_folder.h"

namespace tavix::test {

class DesktopCompositor {
 public:
  // `name` is "mutter" or "kwin". An error when it cannot start here, saying why.
  static Result<std::unique_ptr<DesktopCompositor>> start(const std::string& name, Size screen);
  ~DesktopCompositor();
  DesktopCompositor(const DesktopCompositor&) = delete;
  DesktopCompositor& operator=(const DesktopCompositor&) = delete;

  // The entry that points a client at the compositor's session bus.
  std::string bus_entry() const { return bus_->environment_entry(); }

 private:
  DesktopCompositor() : session_("tavix-compositor") {}

  TempFolder session_;
  std::unique_ptr<SessionBus> bus_;
  pid_t process_ = -1;
};

}  // namespace tavix::test
