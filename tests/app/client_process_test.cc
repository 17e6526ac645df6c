// The client program as a user starts it, where no display can be had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/config.h"

namespace tavix::test {
namespace {

// The failure line comes first, and says which displays were tried, or that none was set.
TEST(ClientProcessTest, WithoutADisplayStartUpFailsWithTheMessageAndAborts) {
  constexpr const char* kFailed = "启动 TAVIX 智能获客系统桌面客户端失败: Window(\"";
  constexpr const char* kWhatToDo = "请在图形桌面中启动，或将 DISPLAY 设为正在运行的显示。\")\n";
  struct Case {
    std::vector<std::string> set;  // besides neither display
    std::string says;
  };
  const Case table[] = {
      {{}, "没有设置显示（DISPLAY 和 WAYLAND_DISPLAY 均为空），无法打开窗口。"},
      {{"DISPLAY=:64999"}, "无法打开显示“:64999”（DISPLAY），没有可用的显示来打开窗口。"},
      {{"WAYLAND_DISPLAY=tavix-none", "DISPLAY=:64999"},
       "无法打开显示“tavix-none”（WAYLAND_DISPLAY）和“:64999”（DISPLAY），"
       "没有可用的显示来打开窗口。"},
  };
  for (const Case& c : table) {
    std::vector<std::string> environment = environment_without({"DISPLAY", "WAYLAND_DISPLAY"});
    environment.insert(environment.end(), c.set.begin(), c.set.end());
    auto client = start_client(environment);
    ASSERT_TRUE(client) << client.error().message();
    const int status = client.value()->wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(client.value()->standard_output(), "");
    EXPECT_EQ(client.value()->standard_error(), kFailed + c.says + kWhatToDo);
  }
}

// Options are answered by the program itself, in the language of the user's locale, with no
// display to open (without one, a start of the client would abort as above).
TEST(ClientProcessTest, AnswersItsOptionsInTheUsersLanguage) {
  const PackageInfo package = make_config().package;
  const std::string version = package.name + " " + package.version.to_string();
  struct Case {
    const char* argument;
    const char* locale;
    int status;
    std::string out;  // the first line of each stream
    std::string err;
  };
  const Case table[] = {
      {"--help", "C.UTF-8", 0, "Usage: tavix [OPTION]", ""},
      {"--help", "zh_CN.UTF-8", 0, "用法：tavix [选项]", ""},
      {"--version", "C.UTF-8", 0, version, ""},
      {"--version", "zh_CN.UTF-8", 0, version, ""},
      {"--bogus", "C.UTF-8", 2, "", "tavix: unknown option '--bogus'"},
      {"--bogus", "zh_CN.UTF-8", 2, "", "tavix：未知选项“--bogus”"},
  };
  auto first_line = [](const std::string& text) { return text.substr(0, text.find('\n')); };
  for (const Case& c : table) {
    std::vector<std::string> environment = environment_without(
        {"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
    environment.push_back(std::string("LANG=") + c.locale);
    auto client = start_client(environment, {c.argument});
    ASSERT_TRUE(client) << client.error().message();
    const int status = client.value()->wait();
    const std::string label = std::string(c.argument) + " under " + c.locale;
    ASSERT_TRUE(WIFEXITED(status)) << label << " wrote: " << client.value()->standard_error();
    EXPECT_EQ(WEXITSTATUS(status), c.status) << label;
    EXPECT_EQ(first_line(client.value()->standard_output()), c.out) << label;
    EXPECT_EQ(first_line(client.value()->standard_error()), c.err) << label;
  }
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
  auto client = start_client(environment, {}, folder.path());
  ASSERT_TRUE(client) << client.error().message();
  const int status = client.value()->wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_THAT(client.value()->standard_error(),
              ::testing::StartsWith("启动 TAVIX 智能获客系统桌面客户端失败: Window(\"无法打开显示“:64999”"));
  EXPECT_THAT(folder.everything_in(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tavix::test
