// Where a window's page may go. The window shows only the application's own pages: any other
// address a navigation leads to (a script's location change, a meta refresh, a form posted
// elsewhere, a link) is refused, and handed to the outside opener instead when the user asked
// for it with a click or a key.
#pragma once

#include <string_view>

namespace tavix {

enum class NavigationOutcome { kAllow, kOpenOutside, kRefuse };

struct Navigation {
  std::string_view address;
  // The shell itself loads the address (start, reload); a page cannot pass for it.
  bool by_shell = false;
  // A click or key press of the user leads there.
  bool by_user = false;
};

// The application's origin is always allowed; a blank page only when the shell loads it.
NavigationOutcome decide_navigation(const Navigation& navigation);

}  // namespace tavix
