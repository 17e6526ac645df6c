// The client program itself, started on the test display as a desktop starts it, with an
// environment of the test's choosing; looked at and closed through the X server.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/config.h"
#include "core/result.h"

namespace tavix::test {

class ClientProcess {
 public:
  // Starts the client with `environment` ("NAME=value" entries; DISPLAY is added) and waits
  // until its window shows its menu bar.
  static Result<std::unique_ptr<ClientProcess>> start(std::vector<std::string> environment);
  // The same for a client process already started (without DISPLAY it is the test display).
  static Result<std::unique_ptr<ClientProcess>> attach(std::unique_ptr<ChildProcess> process);
  ~ClientProcess();  // ends the client if it still runs
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  // The size of the client's window (its content, menu bar included).
  Size size() const;
  // The colour, 0xRRGGBB, at a point of the window's content.
  uint32_t pixel(int x, int y) const;
  // Rows across the window's page area (at 3/8, 1/2, 5/8 and 7/8 of its height), 0xRRGGBB
  // colours, to tell whether what it shows has changed.
  std::vector<uint32_t> page_rows() const;

  // Minimises the window as its minimise button does.
  void minimize();
  bool is_minimized() const;
  // Whether the window manager holds it as the active window.
  bool is_active() const;
  // How many windows of the client the window manager manages.
  int window_count() const;

  // Closes the window as its close button does; succeeds when the client then ended by itself,
  // with status 0, and otherwise says how it ended.
  ::testing::AssertionResult close();

  pid_t pid() const { return process_->pid(); }
  // Its wait status once it has ended within `timeout`; nothing while it still runs.
  std::optional<int> ended_within(std::chrono::milliseconds timeout) {
    return process_->wait_for(timeout);
  }

 private:
  ClientProcess() = default;

  struct X;
  std::unique_ptr<X> x_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace tavix::test
