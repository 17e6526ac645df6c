// The client program as a user starts it, where no display can be had.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "child_process.h"
#include "core/config.h"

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

}  // namespace
}  // namespace tavix::test
