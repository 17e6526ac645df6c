// The window manager a private X display runs: openbox, or one of the desktops' own (mutter,
// KWin, ukwm) as the users' desktops run them, picked by TAVIX_TEST_WINDOW_MANAGER. A desktop's
// window manager gets a session of its own (home, runtime folder of mode 0700, session bus), so
// that neither its settings nor its bus names reach the tests' clients or the user's session.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "session_bus.h"
#include "temp_folder.h"

namespace tavix::test {

class WindowManager {
 public:
  // The one TAVIX_TEST_WINDOW_MANAGER names ("openbox" when unset): its name, or an error for
  // a name not known.
  static Result<std::string> chosen();
  // Starts `name` on the display DISPLAY names and waits until it manages windows.
  static Result<std::unique_ptr<WindowManager>> start(const std::string& name);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  const std::string& name() const { return name_; }

 private:
  explicit WindowManager(std::string name) : name_(std::move(name)), session_("tavix-wm") {}

  std::string name_;
  TempFolder session_;
  std::unique_ptr<SessionBus> bus_;
  pid_t process_ = -1;
};

}  // namespace tavix::test
