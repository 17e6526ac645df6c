#include "gtk/window/app_window.h"

#include <algorithm>
#include <iostream>

#include "app/page_protocol.h"
#include "app/window_placement.h"
#include "gtk/menu/menu_actions.h"
#include "gtk/menu/menu_bar.h"
#include "gtk/platform/gtk_platform.h"
#include "gtk/web_content/page_printer.h"
#include "gtk/window/screen_room.h"
#include "gtk/window/window_attributes.h"
#include "gtk/window/window_background.h"
#include "gtk/window/x11_window_manager.h"

namespace tavix::gtk {
namespace {

GdkWindowState native_state(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  return native ? gdk_window_get_state(native) : GdkWindowState(0);
}

Rect current_frame(GtkWindow* window) {
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window, &x, &y);
  gtk_window_get_size(window, &width, &height);
  return {{x, y}, {width, height}};
}

FrameState frame_state(GdkWindowState state) {
  return {.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0,
          .full_screen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0};
}

// Actions the window's record takes away: their items stay in the menu, greyed out.
std::set<MenuAction> withheld_actions(const WindowConfig& config) {
  std::set<MenuAction> withheld;
  if (!config.maximizable) withheld.insert(MenuAction::kZoom);
  if (!config.minimizable) withheld.insert(MenuAction::kMinimize);
  return withheld;
}

}  // namespace

Result<std::unique_ptr<AppWindow>> AppWindow::create(GtkPlatform& platform,
                                                     const WindowConfig& config,
                                                     WebContent content, const Menu* menu,
                                                     const std::string& address) {
  std::unique_ptr<AppWindow> window(new AppWindow(platform, config, std::move(content)));
  if (!window->web_view()) return Error::Window("Couldn't create WebKitWebView");
  window->build(config, menu);
  if (!window->window_) return Error::Window("Couldn't create GtkWindow");
  webkit_web_view_load_uri(window->web_view(), address.c_str());
  return window;
}

AppWindow::AppWindow(GtkPlatform& platform, const WindowConfig& config, WebContent content)
    : platform_(platform), config_(config), content_(platform.web_context(), config,
                                                     std::move(content)) {}

AppWindow::~AppWindow() {
  find_bar_.reset();
  page_zoomer_.reset();
  unresponsive_page_.reset();
  web_process_recovery_.reset();
  navigation_guard_.reset();
  click_guard_.reset();
  if (!window_) return;
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  if (!closed_) gtk_widget_destroy(window_.get());
}

void AppWindow::build(const WindowConfig& config, const Menu* menu) {
  GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!toplevel) return;
  window_ = GObjectPtr<GtkWidget>::share(toplevel);
  GtkWindow* window = gtk_window();
  apply_window_attributes(window, config);
  use_page_background(toplevel, web_view());

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  chrome_height_ = menu ? add_menu_bar(GTK_BOX(box), *menu) : 0;
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(web_view()), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  room_ = screen_room(window);
  frames_.room_changed(*room_);
  apply_content_sizes(window, config, chrome_height_, *room_);
  if (!config.accept_first_mouse) {
    click_guard_ = std::make_unique<ActivatingClickGuard>(window, web_view());
  }
  // After the activating click's guard: a click held back from the page is no user action.
  navigation_guard_ = std::make_unique<NavigationGuard>(
      web_view(), user_activation_, [this](const std::string& address) {
        if (content_.message_handler()) {
          (void)content_.message_handler()(
              {config_.label, std::string(kAppOrigin), std::string(kOpenCommand), address});
        }
      });
  web_process_recovery_ = std::make_unique<WebProcessRecovery>(web_view(), std::cerr);
  page_zoomer_ = std::make_unique<PageZoomer>(web_view());
  unresponsive_page_ = std::make_unique<UnresponsivePage>(web_view());
  find_bar_ = std::make_unique<FindBar>(web_view());

  g_signal_connect(toplevel, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(toplevel, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(toplevel, "destroy", G_CALLBACK(on_destroy), this);
  gtk_widget_grab_focus(GTK_WIDGET(web_view()));  // typing goes to the page, not the menu bar
  if (config.visible) {
    gtk_widget_show_all(toplevel);
    gtk_window_present(window);
  }
}

// Returns the menu bar's height.
int AppWindow::add_menu_bar(GtkBox* box, const Menu& menu) {
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(gtk_window(), accelerators);
  GtkWidget* menu_bar = build_menu_bar(menu, accelerators, G_CALLBACK(on_menu_item), this,
                                       withheld_actions(config_));
  keep_toolkit_background(menu_bar);
  gtk_box_pack_start(box, menu_bar, FALSE, FALSE, 0);
  g_object_unref(accelerators);
  if (GtkWidget* print = menu_bar_item(menu_bar, MenuAction::kPrint)) {
    grey_out_while_loading(print, web_view());
  }
  gtk_widget_show_all(menu_bar);  // a menu bar measures only the items it shows
  int height = 0;
  gtk_widget_get_preferred_height(menu_bar, nullptr, &height);
  return height;
}

Status AppWindow::set_title(const std::string& title) {
  if (closed_) return Error::Window("window " + config_.label + " is closed");
  if (!g_utf8_validate(title.data(), static_cast<gssize>(title.size()), nullptr)) {
    return Error::Invalid("window title is not UTF-8");
  }
  gtk_window_set_title(gtk_window(), title.c_str());
  return OkStatus();
}

bool AppWindow::is_maximized() const { return !closed_ && gtk_window_is_maximized(gtk_window()); }

void AppWindow::maximize() {
  if (closed_ || !config_.maximizable) return;
  if (frames_.maximize_requested(current_frame(gtk_window()))) gtk_window_maximize(gtk_window());
}

void AppWindow::unmaximize() {
  if (closed_) return;
  frames_.unmaximize_requested();
  gtk_window_unmaximize(gtk_window());
}

bool AppWindow::is_minimized() const {
  return !closed_ && (native_state(window_.get()) & GDK_WINDOW_STATE_ICONIFIED);
}

void AppWindow::minimize() {
  if (!closed_ && config_.minimizable) gtk_window_iconify(gtk_window());
}

void AppWindow::present() {
  if (closed_) return;
  gtk_window_present_with_time(gtk_window(), activation_time(window_.get()));
}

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
  follow_room(enlarged());
  const Rect asked{outer_top_left, current_frame(gtk_window()).size};
  const Rect fitted = room_ ? fit_frame(asked, *room_) : asked;
  frames_.move_requested(fitted.origin);
  gtk_window_move(gtk_window(), fitted.origin.x, fitted.origin.y);
  if (fitted.size != asked.size) {
    gtk_window_resize(gtk_window(), fitted.size.width, fitted.size.height);
  }
}

bool AppWindow::enlarged() const {
  const GdkWindowState enlarging =
      GdkWindowState(GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                     GDK_WINDOW_STATE_TILED);
  return (native_state(window_.get()) & enlarging) || enlarged_by_window_manager(window_.get());
}

bool AppWindow::follow_room(bool enlarged) {
  ScreenRoom now = screen_room(gtk_window());
  if (room_) {
    // A window manager may frame a maximised window otherwise, its borders dropped or pushed
    // past the screen's edges, and may still state that frame just after un-maximising: what
    // is learnt only adds to the frame known.
    const Insets& known = room_->frame;
    now.frame = {std::max(known.left, now.frame.left), std::max(known.top, now.frame.top),
                 std::max(known.right, now.frame.right),
                 std::max(known.bottom, now.frame.bottom)};
  }
  if (room_ == now) return false;
  const bool frame_changed = room_ && room_->frame != now.frame;
  room_ = now;
  frames_.room_changed(now);
  apply_size_limits(gtk_window(), config_, chrome_height_, now);
  return frame_changed && !enlarged;
}

void AppWindow::fit_in_place() {
  const Rect current = current_frame(gtk_window());
  const Rect fitted = fit_frame(current, *room_);
  if (fitted != current) put_back(fitted);
}

void AppWindow::toggle_full_screen() {
  if (closed_) return;
  if (native_state(window_.get()) & GDK_WINDOW_STATE_FULLSCREEN) {
    gtk_window_unfullscreen(gtk_window());
  } else {
    frames_.full_screen_requested();
    gtk_window_fullscreen(gtk_window());
  }
}

void AppWindow::zoom_page(ZoomChange change) {
  if (!closed_) page_zoomer_->change(change);
}

void AppWindow::close() {
  if (!closed_) gtk_widget_destroy(window_.get());
}

void AppWindow::print() {
  if (!closed_) print_page(web_view(), gtk_window(), std::cerr);
}

void AppWindow::perform(MenuAction action) { perform_menu_action(action, *this, platform_); }

void AppWindow::on_configured() {
  const bool refit = follow_room(enlarged());
  // A tiled window fills part of the screen: its frame is no normal one either.
  const bool enlarged = (native_state(window_.get()) & GDK_WINDOW_STATE_TILED) ||
                        enlarged_by_window_manager(window_.get());
  if (std::optional<Rect> back = frames_.configured(current_frame(gtk_window()), enlarged)) {
    put_back(*back);
  } else if (refit) {
    fit_in_place();
  }
}

void AppWindow::on_state_changed(GdkWindowState now) {
  // A window manager that ignores the functions withheld from it is overruled at once.
  if ((now & GDK_WINDOW_STATE_ICONIFIED) && !config_.minimizable) {
    gtk_window_deiconify(gtk_window());
  }
  if ((now & GDK_WINDOW_STATE_MAXIMIZED) && !config_.maximizable) {
    gtk_window_unmaximize(gtk_window());
  }
  const bool refit = follow_room(enlarged());
  if (std::optional<Rect> back = frames_.state_changed(frame_state(now))) {
    put_back(*back);
  } else if (refit) {
    fit_in_place();
  }
}

void AppWindow::put_back(Rect frame) {
  // Back to the frame the window had before, whatever the window manager chose. GTK asks for
  // no size it asked for last, even one the window manager overruled since, so the window is
  // asked directly too; what GTK asks, maybe later, is then the same.
  gtk_window_move(gtk_window(), frame.origin.x, frame.origin.y);
  gtk_window_resize(gtk_window(), frame.size.width, frame.size.height);
  request_frame(window_.get(), frame);
}

void AppWindow::on_menu_item(GtkMenuItem* item, gpointer self) {
  static_cast<AppWindow*>(self)->perform(menu_item_action(item));
}

gboolean AppWindow::on_configure(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<AppWindow*>(self)->on_configured();
  return FALSE;
}

gboolean AppWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<AppWindow*>(self)->on_state_changed(event->new_window_state);
  return FALSE;
}

void AppWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  self->closed_ = true;
  self->platform_.window_closed();
}

}  // namespace tavix::gtk
