// The client program as a user starts it, where no display can be had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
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

// Core files allowed up to the hard limit while it lives, as a user's `ulimit -c unlimited`.
class CoreFilesAllowed {
 public:
  CoreFilesAllowed() {
    getrlimit(RLIMIT_CORE, &before_);
    rlimit allowed = before_;
    allowed.rlim_cur = allowed.rlim_max;
    setrlimit(RLIMIT_CORE, &allowed);
  }
  ~CoreFilesAllowed() { setrlimit(RLIMIT_CORE, &before_); }
  CoreFilesAllowed(const CoreFilesAllowed&) = delete;
  CoreFilesAllowed& operator=(const CoreFilesAllowed&) = delete;

  bool any() const { return before_.rlim_max != 0; }

 private:
  rlimit before_{};
};

// A display that is gone is the user's situation, not the program's fault: the client says so
// and ends as above, but leaves no core file in the folder it was started in, nor one for a
// crash collector (the wait status would tell).
TEST(ClientProcessTest, WithADeadDisplayStartUpFailsWithoutACoreFile) {
  const CoreFilesAllowed core_files;
  if (!core_files.any()) GTEST_SKIP() << "the hard limit allows no core file here";
  const TempFolder folder("tavix-no-core");
  ASSERT_FALSE(folder.path().empty());
  std::vector<std::string> environment = environment_without({"DISPLAY", "WAYLAND_DISPLAY"});
  environment.push_back("DISPLAY=:64999");  // no X server anywhere takes this number
  auto client = start_client(environment, folder.path());
  ASSERT_TRUE(client) << client.error().message();
  const int status = client.value()->wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_EQ(client.value()->standard_error(),
            "启动 TAVIX 智能获客系统桌面客户端失败: Window(\"cannot open display: :64999\")\n");
  EXPECT_THAT(folder.everything_in(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tavix::test
