#include "drive/sized_window.h"

namespace tavix::gtk {

Result<AppWindow*> open_sized_window(Client& client, const std::string& label, Size size) {
  WindowConfig record = client.application().config().windows.front();
  record.label = label;
  record.width = size.width;
  record.height = size.height;
  record.min_width.reset();
  record.min_height.reset();
  record.x = 0;
  record.y = 0;
  Result<PlatformWindow*> created =
      client.platform().create_window(record, client.application().web_content(), "about:blank");
  if (!created) return created.error();
  return client.platform().window(label);
}

}  // namespace tavix::gtk
