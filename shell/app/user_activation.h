// Whether the user has just acted in a window. Each click or key press in a window's page lets
// the page have one outside address opened, within a few seconds of it, as a browser gives a
// page one popup per click: a script alone, or one looping on a single click, opens nothing more.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace tavix {

class UserActivation {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kLifetime{5};

  explicit UserActivation(Clock clock = std::chrono::steady_clock::now);

  // The user clicked or pressed a key just now.
  void note();
  // True once for the latest action, when it is at most kLifetime old; false otherwise.
  bool consume();
  // A new page came in: what the user did on the last one is not for it to spend.
  void forget() { noted_.reset(); }

 private:
  Clock clock_;
  std::optional<std::chrono::steady_clock::time_point> noted_;
};

}  // namespace tavix
