#include "in_process_client.h"

namespace tavix::test {

void StartedClientTest::SetUp() {
  auto created = gtk::Client::create({.log = &log_});
  ASSERT_TRUE(created);
  client_ = std::move(created).value();
  platform_ = &client_->platform();
  window_ = client_->main_window();
  ASSERT_TRUE(window_);
}

void StartedClientTest::TearDown() { client_.reset(); }

}  // namespace tavix::test
