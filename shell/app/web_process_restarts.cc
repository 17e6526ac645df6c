/*
 * Chooses between reloading and giving up by the time since the previous exit.
 */
#include "app/web_process_restarts.h"

namespace tavix {

WebProcessRestarts::WebProcessRestarts(Clock clock) : clock_(std::move(clock)) {}

WebProcessRestarts::Step WebProcessRestarts::on_exit() {
  const auto now = clock_();
  const bool again_soon = last_exit_ && now - *last_exit_ < kQuietSpan;
  // Recorded on giving up too: exits at 0, 50 and 100 seconds give reload, give up, give up.
  last_exit_ = now;
  return again_soon ? Step::kGiveUp : Step::kReload;
}

std::string web_process_exit_line(std::string_view reason, std::string_view page,
                                  WebProcessRestarts::Step step) {
  std::string line = "页面进程已退出 (" + std::string(reason) + "): " + std::string(page) + "; ";
  line += step == WebProcessRestarts::Step::kReload ? "重新载入" : "一分钟内再次退出，不再自动重新载入";
  return line;
}

}  // namespace tavix
