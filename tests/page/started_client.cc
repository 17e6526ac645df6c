/*
 * Starts the application on a new GTK platform before each test, keeping its main window, and
 * destroys it before the platform it was built on.
 */
#include "started_client.h"

namespace tavix::test {

void StartedClientTest::SetUp() {
  auto created = gtk::GtkPlatform::create();
  ASSERT_TRUE(created);
  platform_ = std::move(created).value();
  application_ = std::make_unique<Application>(*platform_, make_config(), builtin_assets(), log_);
  ASSERT_TRUE(application_->start());
  window_ = platform_->window(std::string(kMainWindowLabel));
  ASSERT_TRUE(window_);
}

void StartedClientTest::TearDown() {
  application_.reset();
  platform_.reset();
}

}  // namespace tavix::test
