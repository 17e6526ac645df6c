// The user style sheets of a content manager, kept in step with the desktop's animation setting
// (GTK's gtk-enable-animations). The engine weighs a user sheet's media queries, reduced motion
// among them, only as the sheet is added: whenever the setting changes, the sheets are added
// again, once the engine has been told of the change. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace tavix::gtk {

// Adds `sheets` to `manager` now and anew on every change of the setting, for as long as the
// manager lives.
void add_style_sheets_anew_on_motion_setting(WebKitUserContentManager* manager,
                                             std::vector<std::string> sheets);

}  // namespace tavix::gtk
