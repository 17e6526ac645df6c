// The environment GTK, Mesa and the web engine's processes start with, settled before GTK is
// initialised (they inherit it): no cache of theirs writes files, and no dark variant of the
// desktop's theme reaches the shell, which is light like its pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::gtk {

// Changes this process's environment. Call it on the main thread before any other thread runs;
// once is enough, later calls change nothing more.
void settle_toolkit_environment();

// A variable settle_toolkit_environment() changed, with the value it had before (nothing when
// it was unset): programs the client starts for the user get the user's environment back.
struct SettledVariable {
  std::string name;
  std::optional<std::string> before;
};
const std::vector<SettledVariable>& settled_variables();

// A GTK theme name ("Name" or "Name:variant") without a dark variant: "Adwaita:dark" and
// "Adwaita-dark" become "Adwaita"; any other name stays as it is.
std::string light_theme_name(std::string_view theme);

}  // namespace tavix::gtk
