/*
 * Each setter compares the combined resting state before and after its write, so a change hidden
 * by the other cause reports nothing.
 */
#include "app/page_rest.h"

namespace tavix {

std::optional<bool> PageRest::set_window_active(bool active) {
  const bool was = resting();
  window_active_ = active;
  return changed(was);
}

std::optional<bool> PageRest::set_power_saver(bool on) {
  const bool was = resting();
  power_saver_ = on;
  return changed(was);
}

std::optional<bool> PageRest::changed(bool was) {
  if (resting() == was) return std::nullopt;
  return resting();
}

}  // namespace tavix
