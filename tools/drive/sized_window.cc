/*
 * Opens a window from a copy of the first configured window's record, with its own label, size and
 * position.
 */
#include "drive/sized_window.h"

namespace tavix::gtk {

Result<AppWindow*> open_sized_window(GtkPlatform& platform, const Config& config,
                                     const std::string& label, Size size,
                                     const WebContent& content) {
  // The configuration must list at least one window, since front() on an empty vector is
  // undefined.
  WindowConfig record = config.windows.front();
  record.label = label;
  record.width = size.width;
  record.height = size.height;
  // Otherwise the copied minimum could hold the window above a small requested size.
  record.min_width.reset();
  record.min_height.reset();
  record.x = 0;
  record.y = 0;
  Result<PlatformWindow*> created = platform.create_window(record, content, "about:blank");
  if (!created) return created.error();
  return platform.window(label);
}

}  // namespace tavix::gtk
