/*
 * Keeps a single timestamp that note() overwrites and consume() clears, so several clicks never
 * add up.
 */
#include "app/user_activation.h"

namespace tavix {

UserActivation::UserActivation(Clock clock) : clock_(std::move(clock)) {}

void UserActivation::note() { noted_ = clock_(); }

bool UserActivation::consume() {
  if (!noted_) return false;
  const bool fresh = clock_() - *noted_ <= kLifetime;
  noted_.reset();
  return fresh;
}

}  // namespace tavix
