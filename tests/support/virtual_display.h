// A private X server (Xvfb) with a light window manager (openbox) on it, started by the page
// test program itself: windows are placed, maximised and focused as on a desktop, no display
// is needed on the machine, and the user's own display is never touched.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/result.h"
#include "temp_folder.h"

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

 private:
  VirtualDisplay() = default;

  std::string name_;
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
  std::optional<TempFolder> wm_cache_;
};

}  // namespace tavix::test
