/*
 * Builds a GTK toplevel around a WebKit web view and turns signals from both into calls on the
 * window object. Handlers that need the object get it as their user data and forward to member
 * functions. Messages from the page go to the content's message handler, and its JSON or error
 * goes back as the reply. Maximising and restoring work from frames recorded as configure and
 * state events arrive. After the "destroy" signal the object lives on with closed_ set and no web
 * view, which is why many operations test closed_ first.
 */
#include "gtk/app_window.h"

#include <iostream>

#include "app/page_bridge.h"
#include "app/page_script.h"
#include "gtk/gpu_compositing.h"
#include "gtk/gtk_platform.h"
#include "gtk/menu_bar.h"
#include "gtk/page_message.h"
#include "gtk/webkit_compat.h"

namespace tavix::gtk {
namespace {

const std::string kChannel(kMessageChannel);

// Recognises files by the offered type "text/uri-list". The list holds atoms stored as pointers,
// and each name is a new allocation that GCharPtr frees.
bool carries_files(GdkDragContext* context) {
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    GCharPtr name(gdk_atom_name(GDK_POINTER_TO_ATOM(target->data)));
    if (g_strcmp0(name.get(), "text/uri-list") == 0) return true;
  }
  return false;
}

// The configured sizes are the page's: the window adds `chrome_height`, what it holds above
// the web view, to each of them.
void apply_sizes(GtkWindow* window, const WindowConfig& config, int chrome_height) {
  // With a page height of 600 and a menu bar 28 high the window is made 628 high; the width needs
  // no such addition.
  gtk_window_set_default_size(window, config.width, config.height + chrome_height);
  GdkGeometry hints{};
  // A limit that is not configured leaves its bit out, so GTK ignores the zeros in `hints`.
  unsigned mask = 0;
  if (std::optional<Size> min = config.min_size()) {
    hints.min_width = min->width;
    hints.min_height = min->height + chrome_height;
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (std::optional<Size> max = config.max_size()) {
    hints.max_width = max->width;
    hints.max_height = max->height + chrome_height;
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (mask) gtk_window_set_geometry_hints(window, nullptr, &hints, GdkWindowHints(mask));
}

// The native window exists only once the widget is realised; before that no flag is set, so the
// window counts as neither minimised nor full screen.
GdkWindowState native_state(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  return native ? gdk_window_get_state(native) : GdkWindowState(0);
}

// States whose frame is not one to return to. Tiling counts too, so a window snapped to half the
// screen does not replace the recorded frame.
constexpr unsigned kEnlarged =
    GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED;

// Reads position and size with the counterparts of gtk_window_move and gtk_window_resize, so the
// result can be handed back to those two unchanged.
Rect current_frame(GtkWindow* window) {
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window, &x, &y);
  gtk_window_get_size(window, &width, &height);
  return {{x, y}, {width, height}};
}

}  // namespace

Result<std::unique_ptr<AppWindow>> AppWindow::create(GtkPlatform& platform,
                                                     const WindowConfig& config,
                                                     WebContent content, const Menu* menu,
                                                     const std::string& address) {
  std::unique_ptr<AppWindow> window(new AppWindow(platform, config, std::move(content)));
  window->build(config, menu);
  if (!window->window_) return Error::Window("Couldn't create GtkWindow");
  if (!window->web_view_) return Error::Window("Couldn't create WebKitWebView");
  // Loading starts only after build(), so the scripts, the message channel and the signal handlers
  // are in place before the first document.
  webkit_web_view_load_uri(window->web_view_, address.c_str());
  return window;
}

AppWindow::AppWindow(GtkPlatform& platform, const WindowConfig& config, WebContent content)
    : platform_(platform), label_(config.label), content_(std::move(content)) {}

// Handlers are disconnected before the widget is destroyed, so on_destroy does not run on a
// half-destroyed object and the platform gets no window_closed() call from here. A window closed
// earlier has already been through on_destroy and is not destroyed twice.
AppWindow::~AppWindow() {
  if (content_manager_) g_signal_handlers_disconnect_by_data(content_manager_.get(), this);
  if (!window_) return;
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  if (!closed_) gtk_widget_destroy(window_.get());
}

void AppWindow::build(const WindowConfig& config, const Menu* menu) {
  GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!toplevel) return;
  // GTK keeps its own reference to a toplevel and drops it on destroy. window_ must stay valid
  // beyond that, since the destructor still disconnects handlers from it.
  window_ = GObjectPtr<GtkWidget>::share(toplevel);
  GtkWindow* window = gtk_window();
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  // Position, maximised and full-screen requests may be made before the window is shown; GTK
  // applies them when it appears.
  if (std::optional<Point> position = config.position()) {
    gtk_window_move(window, position->x, position->y);
  }
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);

  content_manager_.reset(webkit_user_content_manager_new());
  for (const std::string& source : content_.document_start_scripts) {
    add_document_start_script(content_manager_.get(), source);
  }
  // No page is loaded yet, so no message can arrive between registering the channel and connecting
  // its handler.
  register_reply_channel(content_manager_.get(), kChannel.c_str());
  g_signal_connect(content_manager_.get(), reply_signal_name(kChannel.c_str()).c_str(),
                   G_CALLBACK(on_message), this);

  // WebKit accepts the context and the content manager only at construction, so both must exist by
  // now. The view's first reference is a floating one, which the box takes over when the view is
  // packed.
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                           "web-context", platform_.web_context(),
                                           "user-content-manager", content_manager_.get(),
                                           nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  if (!use_gpu_compositing(display_gl_renderer())) {
    paint_without_gpu_compositing(settings);
    // A script added this late still reaches the first page, because loading has not begun.
    if (enable_animation_frame_rates(settings)) {
      add_document_start_script(content_manager_.get(),
                                std::string(calm_endless_animations_script()));
    }
  }
  if (config.user_agent) webkit_settings_set_user_agent(settings, config.user_agent->c_str());
  if (config.file_drop) {
    g_signal_connect(web_view_, "drag-drop", G_CALLBACK(on_drag_drop), nullptr);
  }
  if (!config.accept_first_mouse) {
    g_signal_connect(toplevel, "notify::is-active", G_CALLBACK(on_activity_changed), this);
    g_signal_connect(web_view_, "button-press-event", G_CALLBACK(on_button_press), this);
    g_signal_connect(web_view_, "button-release-event", G_CALLBACK(on_button_release), this);
  }
  // After the activating click's handlers: a click held back from the page is no user action.
  navigation_guard_ = std::make_unique<NavigationGuard>(
      web_view_, user_activation_, [this](const std::string& address) {
        // The address takes the same route as a request from the page, under the private origin.
        // Nobody waits for the answer, so it is dropped.
        if (content_.message_handler) {
          (void)content_.message_handler(
              {label_, std::string(kAppOrigin), "shell.open", address});
        }
      });

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  int chrome_height = 0;
  if (menu) {
    GtkAccelGroup* accelerators = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accelerators);
    GtkWidget* menu_bar = build_menu_bar(*menu, accelerators, G_CALLBACK(on_menu_item), this);
    gtk_box_pack_start(GTK_BOX(box), menu_bar, FALSE, FALSE, 0);
    // The window took its own reference when the group was added, so the one from creation can go.
    g_object_unref(accelerators);
    gtk_widget_show_all(menu_bar);  // a menu bar measures only the items it shows
    gtk_widget_get_preferred_height(menu_bar, nullptr, &chrome_height);
  }
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(web_view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  web_process_recovery_ = std::make_unique<WebProcessRecovery>(web_view_, std::cerr);
  // Sizes wait until the menu bar has been measured; without a menu the extra height stays 0.
  apply_sizes(window, config, chrome_height);

  g_signal_connect(toplevel, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(toplevel, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(toplevel, "destroy", G_CALLBACK(on_destroy), this);
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));  // typing goes to the page, not the menu bar
  if (config.visible) {
    gtk_widget_show_all(toplevel);
    gtk_window_present(window);
  }
}

Status AppWindow::set_title(const std::string& title) {
  if (closed_) return Error::Window("window " + label_ + " is closed");
  // With an explicit length the check also fails on a NUL byte inside the title, so c_str() below
  // cannot cut the text short. An empty title passes.
  if (!g_utf8_validate(title.data(), static_cast<gssize>(title.size()), nullptr)) {
    return Error::Invalid("window title is not UTF-8");
  }
  gtk_window_set_title(gtk_window(), title.c_str());
  return OkStatus();
}

bool AppWindow::is_zoomed() const { return !closed_ && gtk_window_is_maximized(gtk_window()); }

void AppWindow::zoom() {
  if (closed_) return;
  Rect frame = current_frame(gtk_window());
  // A move the window manager has not carried out yet is where the window is meant to be.
  frame.origin = requested_origin_.value_or(frame.origin);
  last_normal_frame_ = frame;
  // Configure events with the enlarged size may come before the maximised state is reported. The
  // flag keeps them from overwriting the frame just saved, until on_state_changed() clears it.
  zooming_ = true;
  gtk_window_maximize(gtk_window());
}

// Only asks for the change and lets frames be recorded again; on_state_changed() moves the window
// back once the state has really changed.
void AppWindow::unzoom() {
  if (closed_) return;
  zooming_ = false;
  gtk_window_unmaximize(gtk_window());
}

bool AppWindow::is_minimized() const {
  return !closed_ && (native_state(window_.get()) & GDK_WINDOW_STATE_ICONIFIED);
}

void AppWindow::make_key_and_front() {
  if (closed_) return;
  gtk_window_present_with_time(gtk_window(), activation_time(window_.get()));
}

// Uses the monitor the window is on, or the primary one while there is no native window, then the
// first one listed. With no monitor at all the result is an empty rectangle at the origin.
Rect AppWindow::display_frame() const {
  GdkDisplay* display = gtk_widget_get_display(window_.get());
  GdkWindow* native = gtk_widget_get_window(window_.get());
  GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native)
                               : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{};
  if (monitor) gdk_monitor_get_geometry(monitor, &area);
  return {{area.x, area.y}, {area.width, area.height}};
}

void AppWindow::move_to(Point outer_top_left) {
  if (closed_) return;
  // Kept until the next configure event. After move_to({100, 50}) an immediate zoom() thus saves
  // (100, 50) as the origin, even if GTK still reports the old position.
  requested_origin_ = outer_top_left;
  gtk_window_move(gtk_window(), outer_top_left.x, outer_top_left.y);
}

void AppWindow::toggle_full_screen() {
  // The native state is asked rather than a flag of our own, so full screen entered through the
  // window manager is left correctly too.
  if (native_state(window_.get()) & GDK_WINDOW_STATE_FULLSCREEN) {
    gtk_window_unfullscreen(gtk_window());
  } else {
    gtk_window_fullscreen(gtk_window());
  }
}

void AppWindow::close() {
  // Destroying the widget emits "destroy", and on_destroy() does the bookkeeping; a second call
  // finds closed_ set and does nothing.
  if (!closed_) gtk_widget_destroy(window_.get());
}

std::optional<Response> AppWindow::answer(std::string_view url) const {
  if (!content_.scheme_handler) return std::nullopt;
  return content_.scheme_handler(url);
}

void AppWindow::perform(MenuAction action) {
  // Cases that return are finished by the shell itself; those that break only choose an editing
  // command, which the web view carries out at the end.
  const char* editing = nullptr;
  switch (action) {
    case MenuAction::kAbout: {
      const AboutInfo& about = platform_.menu()->about;
      gtk_show_about_dialog(gtk_window(), "program-name", about.name.c_str(), "version",
                            about.version.c_str(), "comments", about.description.c_str(),
                            "copyright", about.rights.c_str(), nullptr);
      return;
    }
    case MenuAction::kQuit: platform_.quit(); return;
    case MenuAction::kCloseWindow: close(); return;
    case MenuAction::kToggleFullScreen: toggle_full_screen(); return;
    case MenuAction::kMinimize: gtk_window_iconify(gtk_window()); return;
    case MenuAction::kZoom: is_zoomed() ? unzoom() : zoom(); return;
    case MenuAction::kUndo: editing = WEBKIT_EDITING_COMMAND_UNDO; break;
    case MenuAction::kRedo: editing = WEBKIT_EDITING_COMMAND_REDO; break;
    case MenuAction::kCut: editing = WEBKIT_EDITING_COMMAND_CUT; break;
    case MenuAction::kCopy: editing = WEBKIT_EDITING_COMMAND_COPY; break;
    case MenuAction::kPaste: editing = WEBKIT_EDITING_COMMAND_PASTE; break;
    case MenuAction::kSelectAll: editing = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
    default: return;  // not offered on this desktop
  }
  webkit_web_view_execute_editing_command(web_view_, editing);
}

void AppWindow::on_configured() {
  // Cleared before the early return, so a configure event received while enlarged also ends the
  // wait for a requested move.
  requested_origin_.reset();
  if (zooming_ || (native_state(window_.get()) & kEnlarged) ||
      enlarged_by_window_manager(window_.get())) {
    return;
  }
  last_normal_frame_ = current_frame(gtk_window());
}

void AppWindow::on_state_changed(GdkWindowState changed, GdkWindowState now) {
  // Other state changes, such as focus or minimising, arrive here as well and must not move the
  // window.
  if (!(changed & GDK_WINDOW_STATE_MAXIMIZED)) return;
  if (now & GDK_WINDOW_STATE_MAXIMIZED) {
    // However it was maximised (start-up, the menu, the window manager), this is the way back.
    normal_frame_ = last_normal_frame_;
    zooming_ = false;
    return;
  }
  // Empty when the window was maximised before any normal frame was recorded, as can happen with a
  // window that starts maximised; the window manager's choice then stands.
  if (!normal_frame_) return;
  // Back to the frame the window had before it was zoomed, whatever the window manager chose.
  gtk_window_move(gtk_window(), normal_frame_->origin.x, normal_frame_->origin.y);
  // A window of 800 by 600 at (100, 50) when maximised gets exactly these values back. The frame
  // is kept afterwards and replaced at the next maximise.
  gtk_window_resize(gtk_window(), normal_frame_->size.width, normal_frame_->size.height);
}

void AppWindow::on_page_message(JSCValue* value, WebKitScriptMessageReply* reply) {
  // The origin is taken from the web view's current address, not from the message. The address is
  // null until something has been loaded, and an empty string stands in for it.
  const char* uri = webkit_web_view_get_uri(web_view_);
  Result<PageMessage> message = read_page_message(value, label_, origin_of(uri ? uri : ""));
  // An unreadable message keeps its own error, and a readable one without a handler gets "no page
  // bridge"; otherwise the handler's result replaces this value.
  Result<std::string> answer = message ? Error::Invalid("no page bridge") : message.error();
  if (message && content_.message_handler) answer = content_.message_handler(message.value());
  if (!answer) {
    // The page's pending promise is rejected with this text, for example Invalid("no page
    // bridge").
    webkit_script_message_reply_return_error_message(reply, answer.error().diagnostic().c_str());
    return;
  }
  // The handler's answer must be JSON text. It is parsed in the context the message came from, so
  // the page receives a value of its own world.
  GObjectPtr<JSCValue> result(
      jsc_value_new_from_json(jsc_value_get_context(value), answer.value().c_str()));
  webkit_script_message_reply_return_value(reply, result.get());
}

void AppWindow::on_menu_item(GtkMenuItem* item, gpointer self) {
  static_cast<AppWindow*>(self)->perform(menu_item_action(item));
}

gboolean AppWindow::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<AppWindow*>(self)->on_configured();
  // FALSE lets GTK's own configure handling run as well, which the window needs to lay out its
  // content.
  return FALSE;
}

gboolean AppWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<AppWindow*>(self)->on_state_changed(event->changed_mask, event->new_window_state);
  return FALSE;
}

void AppWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  // Set before the platform is told, so that closed() is already true when window_closed() looks
  // at its windows. The web view goes down with the toplevel, hence the cleared pointer.
  self->closed_ = true;
  self->web_view_ = nullptr;
  self->platform_.window_closed();
}

gboolean AppWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<AppWindow*>(self)->on_page_message(value, reply);
  // TRUE tells WebKit that the message was dealt with; on_page_message() has replied on each of
  // its paths.
  return TRUE;
}

void AppWindow::on_activity_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  // Losing focus leaves the old time in place, as on_button_press() tests for an inactive window
  // separately.
  if (gtk_window_is_active(self->gtk_window())) {
    self->activated_at_ = activation_time(self->window_.get());
  }
}

gboolean AppWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  // The window manager activates the window before it passes the click on, so the click that
  // activated it is one pressed no later than the moment it became active.
  const bool activating =
      !gtk_window_is_active(self->gtk_window()) ||
      (self->activated_at_ != 0 && static_cast<gint32>(event->time - self->activated_at_) <= 0);
  // With activation at 5000, a press at 4998 gives -2 and is held back, while one at 5200 gives
  // 200 and passes. The unsigned difference read as signed stays right when the 32-bit clock
  // wraps: activation at 4294967290 and a press at 4 give 10. An activated_at_ of 0 means no time
  // is recorded.
  if (!activating) return FALSE;
  self->held_back_button_ = event->button;
  return TRUE;
}

gboolean AppWindow::on_button_release(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  // The release matching a withheld press is withheld too, so the page does not see half a click.
  // GDK numbers buttons from 1, which leaves 0 free to mean none.
  if (self->held_back_button_ == 0 || event->button != self->held_back_button_) return FALSE;
  self->held_back_button_ = 0;
  return TRUE;
}

gboolean AppWindow::on_drag_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint time,
                                 gpointer) {
  // Dropped files belong to the shell, which has no use for them; the page stays as it is.
  if (!carries_files(context)) return FALSE;
  // Reports the drop as successful without asking the source to delete its data; returning TRUE
  // then keeps the web view's own drop handling from running.
  gtk_drag_finish(context, TRUE, FALSE, time);
  return TRUE;
}

}  // namespace tavix::gtk
