// One client per user session. The client holds its application id as a name on the session
// bus, through a GApplication as GTK programs do. A later start finds the name taken: it asks
// the running client to present its window, handing over the launcher's ids (its Wayland
// activation token, its X11 startup id) so that the desktop lets that window take the focus and
// ends its launch feedback, and then ends without opening the display. Where there is no
// session bus, every start is a client of its own.
// Main thread only.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

#include "gtk/gobject_ptr.h"
#include "gtk/platform/gtk_platform.h"

namespace tavix::gtk {

class SessionInstance {
 public:
  // Settles the toolkit's environment (outside a login session there is no bus to look for),
  // then registers `application_id` on the session bus. Call before the display is opened.
  static std::unique_ptr<SessionInstance> claim(const std::string& application_id);
  // Gives the name up: a start after this opens a client of its own.
  ~SessionInstance();
  SessionInstance(const SessionInstance&) = delete;
  SessionInstance& operator=(const SessionInstance&) = delete;

  // Another client of the session holds the id and has been asked to present its window: this
  // process has nothing more to do.
  bool forwarded() const { return forwarded_; }

  // From now on a later start presents the main window of `platform`, which must outlive this
  // instance: restored if minimised, raised and focused. Until then the client is starting,
  // and its start-up presents the window anyway.
  void present_on_request(GtkPlatform& platform) { platform_ = &platform; }

 private:
  explicit SessionInstance(GApplication* application) : application_(application) {}

  static void on_present(GSimpleAction*, GVariant* launcher_ids, gpointer self);

  GObjectPtr<GApplication> application_;
  GtkPlatform* platform_ = nullptr;
  bool forwarded_ = false;
};

}  // namespace tavix::gtk
