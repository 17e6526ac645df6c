// A private headless Wayland compositor (weston, software-rendered), started by the Wayland test
// program itself: its socket lives in a runtime directory of its own (mode 0700), the user's own
// session is never touched, and it offers the screenshooter so that a test can see its output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/result.h"
#include "temp_folder.h"

namespace tavix::test {

class WestonDisplay {
 public:
  // Starts weston with one output of `screen` pixels, points WAYLAND_DISPLAY and
  // XDG_RUNTIME_DIR at it (DISPLAY is cleared) and waits until clients can connect.
  static Result<std::unique_ptr<WestonDisplay>> start(Size screen);
  ~WestonDisplay();
  WestonDisplay(const WestonDisplay&) = delete;
  WestonDisplay& operator=(const WestonDisplay&) = delete;

  const std::string& socket() const { return socket_; }
  const std::filesystem::path& runtime_dir() const { return runtime_dir_.path(); }
  // The whole output of the compositor WAYLAND_DISPLAY names, as it is now, written to a PNG
  // file at `out`.
  static Status screenshot(const std::filesystem::path& out);

 private:
  WestonDisplay() : runtime_dir_("tavix-wayland") {}

  TempFolder runtime_dir_;  // mkdtemp makes it 0700, as a runtime directory must be
  std::string socket_;
  pid_t compositor_ = -1;
};

}  // namespace tavix::test
