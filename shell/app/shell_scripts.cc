#include "app/shell_scripts.h"

namespace tavix {
namespace {

// Built in by the build step: a file that could not be found or decompressed would be a broken
// build, and the empty text leaves the page as it is.
std::string file(std::string_view key) { return shell_scripts().get(key).value_or(""); }

}  // namespace

std::string shell_page_script() { return file("/links.js"); }
std::string keyboard_access_script() { return file("/keyboard_access.js"); }
std::string focus_ring_style_sheet() { return file("/focus_ring.css"); }
std::string collector_pacing_script() { return file("/collector_pacing.js"); }
std::string reduced_motion_style_sheet() { return file("/reduced_motion.css"); }
std::string print_style_sheet() { return file("/print.css"); }
std::string endless_animations_script() { return file("/endless_animations.js"); }
std::string pace_endless_animations_script() { return file("/pace_endless_animations.js"); }
std::string rest_function_body() { return file("/rest.js"); }

}  // namespace tavix
