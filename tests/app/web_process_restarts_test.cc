#include "app/web_process_restarts.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using std::chrono::seconds;
using Step = WebProcessRestarts::Step;

TEST(WebProcessRestartsTest, ReloadsUnlessTheLastExitWasLessThanAMinuteAgo) {
  struct Case {
    int after_seconds;  // since the previous exit
    Step step;
  } cases[] = {
      {0, Step::kReload},   // the first exit
      {60, Step::kReload},  // a minute later
      {59, Step::kGiveUp},  // again too soon
      {1, Step::kGiveUp},   // trying again still fails at once
      {61, Step::kReload},  // quiet for over a minute
      {3600, Step::kReload},
  };
  std::chrono::steady_clock::time_point now{};
  WebProcessRestarts restarts([&] { return now; });
  for (const Case& c : cases) {
    now += seconds(c.after_seconds);
    EXPECT_EQ(restarts.on_exit(), c.step) << "after " << c.after_seconds << " s";
  }
}

TEST(WebProcessRestartsTest, ExitLineNamesReasonPageAndStep) {
  EXPECT_EQ(web_process_exit_line("crashed", "app://localhost/client/dashboard.html#pay",
                                  Step::kReload),
            "页面进程已退出 (crashed): app://localhost/client/dashboard.html#pay; 重新载入");
  EXPECT_EQ(web_process_exit_line("exceeded memory limit", "app://localhost", Step::kGiveUp),
            "页面进程已退出 (exceeded memory limit): app://localhost; "
            "一分钟内再次退出，不再自动重新载入");
}

}  // namespace
}  // namespace tavix
