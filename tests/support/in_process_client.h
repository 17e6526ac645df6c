// The client as the program builds and starts it, in the test process on the test display (X11
// or Wayland): its platform, its application on the built-in pages, and its main window; and
// the fixture of the tests that act on that window.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/menu.h"
#include "core/config.h"
#include "gtk/startup/client.h"

namespace tavix::test {

// Turns the main loop until `done()` holds; false when `timeout` passed first. A check that
// holds returns at once: the timeout only bounds a failure.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

class InProcessClient {
 public:
  // Builds and starts the client; false when it could not be built or has no main window.
  bool start();

  gtk::AppWindow* window() const { return window_; }
  Application& application() const { return client_->application(); }

  // The main window's own area on the display.
  GdkWindow* native() const;
  // The window manager's frame: title bar and borders around the window, on the screen.
  GdkRectangle frame() const;
  // The page's area: the window's content less the menu bar.
  Size view_size() const;
  // Mapped and maximised.
  bool maximised() const;
  // The frame and the page's area, for a failure's message.
  std::string describe() const;

 protected:
  std::ostringstream log_;
  std::unique_ptr<gtk::Client> client_;
  gtk::GtkPlatform* platform_ = nullptr;
  gtk::AppWindow* window_ = nullptr;
};

class InProcessClientTest : public ::testing::Test, public InProcessClient {
 protected:
  // Starts the client; window_ is its main window.
  void SetUp() override;
  void TearDown() override;

  // The window manager is done with the window: it has handled everything asked of it so far
  // and the client every event it sent, and no configure came meanwhile, so neither it nor the
  // client's answers to it move the window any more. A user acts on a window at rest.
  bool window_settled();

 private:
  int configures_ = 0;
};

// The item of `window`'s menu bar that performs `action`; null when it has none.
GtkMenuItem* menu_item_for(gtk::AppWindow& window, MenuAction action);

}  // namespace tavix::test
