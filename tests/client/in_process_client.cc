#include "in_process_client.h"

namespace tavix::test {

void InProcessClientTest::SetUp() {
  auto created = gtk::Client::create({.log = &log_});
  ASSERT_TRUE(created);
  client_ = std::move(created).value();
  platform_ = &client_->platform();
  window_ = client_->main_window();
  ASSERT_TRUE(window_);
}

void InProcessClientTest::TearDown() { client_.reset(); }

}  // namespace tavix::test
