// The client as the program builds and starts it, in the test process on the test display:
// its platform, its application on the built-in pages, and its main window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/menu.h"
#include "gtk/startup/client.h"

namespace tavix::test {

class InProcessClientTest : public ::testing::Test {
 protected:
  // Starts the client; window_ is its main window.
  void SetUp() override;
  void TearDown() override;

  // The window manager is done with the window: it has handled everything asked of it so far
  // and the client every event it sent, and no configure came meanwhile, so neither it nor the
  // client's answers to it move the window any more. A user acts on a window at rest.
  bool window_settled();

  std::ostringstream log_;
  std::unique_ptr<gtk::Client> client_;
  gtk::GtkPlatform* platform_ = nullptr;
  gtk::AppWindow* window_ = nullptr;

 private:
  int configures_ = 0;
};

// The item of `window`'s menu bar that performs `action`; null when it has none.
GtkMenuItem* menu_item_for(gtk::AppWindow& window, MenuAction action);

}  // namespace tavix::test
