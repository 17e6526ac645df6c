// A private X server (Xvfb) with a window manager on it, started by the page test program
// itself: windows are placed, maximised and focused as on a desktop, no display is needed on
// the machine, and the user's own display is never touched. The window manager is openbox,
// or the one TAVIX_TEST_WINDOW_MANAGER names (window_manager.h).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/result.h"
#include "window_manager.h"

namespace tavix::test {

class VirtualDisplay {
 public:
  // Starts both, points DISPLAY (and GDK_BACKEND) at the new server and waits until the window
  // manager runs. Works whatever display the caller had, and with its standard streams closed.
  static Result<std::unique_ptr<VirtualDisplay>> start(Size screen);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }
  const std::string& window_manager() const { return window_manager_->name(); }

 private:
  VirtualDisplay() = default;

  std::string name_;
  pid_t server_ = -1;
  std::unique_ptr<WindowManager> window_manager_;
};

}  // namespace tavix::test
