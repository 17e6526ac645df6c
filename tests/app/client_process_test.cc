// The client program as a user starts it, where no display can be had.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "child_process.h"

namespace tavix::test {
namespace {

TEST(ClientProcessTest, WithoutADisplayStartUpFailsWithTheMessageAndAborts) {
  auto client = start_client(environment_without({"DISPLAY", "WAYLAND_DISPLAY"}));
  ASSERT_TRUE(client) << client.error().message();
  const int status = client.value()->wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(client.value()->standard_output(), "");
  EXPECT_EQ(client.value()->standard_error(),
            "启动 TAVIX 智能获客系统桌面客户端失败: Window(\"cannot open display: \")\n");
}

}  // namespace
}  // namespace tavix::test
