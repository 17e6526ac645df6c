/*
 * Tests the address's origin first, so the application's own pages pass whoever navigates; by_user
 * counts only once both allowing tests have failed.
 */
#include "app/navigation_policy.h"

#include "app/page_bridge.h"
#include "core/config.h"

namespace tavix {

NavigationOutcome decide_navigation(const Navigation& navigation) {
  if (origin_of(navigation.address) == kAppOrigin) return NavigationOutcome::kAllow;
  if (navigation.by_shell && navigation.address == "about:blank") return NavigationOutcome::kAllow;
  return navigation.by_user ? NavigationOutcome::kOpenOutside : NavigationOutcome::kRefuse;
}

}  // namespace tavix
