// What a window does when the web process behind its page ends (killed, out of memory, an
// engine fault): load the page again in a fresh process, unless the last one ended less than a
// minute before, when reloading would only loop; then the user is told and may try again.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class WebProcessRestarts {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::minutes kQuietSpan{1};

  enum class Step { kReload, kGiveUp };

  explicit WebProcessRestarts(Clock clock = std::chrono::steady_clock::now);

  // The web process has just ended.
  Step on_exit();

 private:
  Clock clock_;
  std::optional<std::chrono::steady_clock::time_point> last_exit_;
};

// The one line written to standard error for an ended web process: why it ended (`reason`,
// the engine's word for it), which page it showed and what the window does about it.
std::string web_process_exit_line(std::string_view reason, std::string_view page,
                                  WebProcessRestarts::Step step);

}  // namespace tavix
