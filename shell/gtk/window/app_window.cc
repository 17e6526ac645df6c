/*
 * Builds a toplevel around a web view and keeps a window model in step with the display. GTK's
 * signals are used as cues: their handlers read the current monitor, decorations and state afresh,
 * pass them to the model, and carry out the requests it returns through the window system object.
 * Public actions take the same path or call GTK directly, and do nothing or return an error once
 * the window is closed. The GTK window can be destroyed before this object, so closed_ separates
 * the two lifetimes.
 */
#include "gtk/window/app_window.h"

#include <iostream>

#include "app/page_protocol.h"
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

// Before the window is realized there is no native window, and the state reads as no flags set.
GdkWindowState native_state(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  return native ? gdk_window_get_state(native) : GdkWindowState(0);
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
  // Checked before build(), which hands the view to GTK and to the page helpers. On either failure
  // the destructor runs on a half-built window, which is why it tests window_.
  if (!window->web_view()) return Error::Window("Couldn't create WebKitWebView");
  window->build(config, menu);
  if (!window->window_) return Error::Window("Couldn't create GtkWindow");
  // Loading starts last, so the navigation guard and the other helpers already watch the view when
  // its first page arrives.
  webkit_web_view_load_uri(window->web_view(), address.c_str());
  return window;
}

AppWindow::AppWindow(GtkPlatform& platform, const WindowConfig& config, WebContent content)
    : platform_(platform), config_(config), content_(platform.web_context(), config,
                                                     std::move(content)) {}

AppWindow::~AppWindow() {
  // The helpers were given the web view, so they go while it still exists, ahead of the window's
  // destruction below.
  find_bar_.reset();
  page_zoomer_.reset();
  unresponsive_page_.reset();
  web_process_recovery_.reset();
  navigation_guard_.reset();
  click_guard_.reset();
  if (!window_) return;
  // Removes on_destroy too, so destroying the window from here does not report a closed window to
  // the platform. The box needs its own call because size-allocate is connected on it.
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  if (GtkWidget* content = gtk_bin_get_child(GTK_BIN(window_.get()))) {
    g_signal_handlers_disconnect_by_data(content, this);
  }
  if (!closed_) gtk_widget_destroy(window_.get());
}

void AppWindow::build(const WindowConfig& config, const Menu* menu) {
  GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!toplevel) return;
  // GTK keeps the first reference to a toplevel and drops it in gtk_widget_destroy. The destructor
  // still touches the widget after that, so window_ needs a reference of its own.
  window_ = GObjectPtr<GtkWidget>::share(toplevel);
  GtkWindow* window = gtk_window();
  apply_window_attributes(window, config);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  use_page_background(toplevel, box, web_view());
  const int chrome_height = menu ? add_menu_bar(GTK_BOX(box), *menu) : 0;
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(web_view()), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  if (!config.accept_first_mouse) {
    click_guard_ = std::make_unique<ActivatingClickGuard>(window, web_view());
  }
  // After the activating click's guard: a click held back from the page is no user action.
  navigation_guard_ = std::make_unique<NavigationGuard>(
      web_view(), user_activation_, [this](const std::string& address) {
        // An address the guard passes on is sent as an open command in the application's own
        // origin, as if its page had asked; without a handler it is dropped.
        if (content_.message_handler()) {
          (void)content_.message_handler()(
              {config_.label, std::string(kAppOrigin), std::string(kOpenCommand), address});
        }
      });
  web_process_recovery_ = std::make_unique<WebProcessRecovery>(web_view(), std::cerr);
  page_zoomer_ = std::make_unique<PageZoomer>(web_view());
  unresponsive_page_ = std::make_unique<UnresponsivePage>(web_view());
  find_bar_ = std::make_unique<FindBar>(web_view());

  system_ = window_system_for(window, box);
  // The model needs the menu bar's height and the window system's answer, so both come first. From
  // here on model_ has a value, which carry_out's callers and the signal handlers rely on.
  model_.emplace(window_traits(config, chrome_height, system_->places_itself()));
  // The window is made at its size, then the window manager is asked what it draws around it
  // before the window is shown.
  carry_out({model_->normal_frame()});
  // Needed for property-notify-event, and for activation_time(), which waits for a property change
  // on X11. Set before realizing, so the native window is created with it.
  gtk_widget_add_events(toplevel, GDK_PROPERTY_CHANGE_MASK);
  gtk_widget_realize(toplevel);
  system_->ask_decorations();
  follow_window_manager();
  carry_out(model_->start());
  // Maximizing does nothing in full screen, so it has to come first for a window configured as
  // both.
  if (config.maximized) carry_out(model_->maximize());
  if (config.fullscreen) carry_out(model_->enter_full_screen());

  // Connected only now because the handlers dereference model_ and system_; the direct call to
  // follow_window_manager() above covers what came before.
  g_signal_connect(toplevel, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(toplevel, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(toplevel, "property-notify-event", G_CALLBACK(on_property), this);
  g_signal_connect(box, "size-allocate", G_CALLBACK(on_allocated), this);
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
  // The window holds its own reference to the group, so this releases only the one from
  // gtk_accel_group_new.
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
  // With an explicit length, validation also refuses embedded NUL bytes, so c_str() below cannot
  // cut the title short. An empty title passes.
  if (!g_utf8_validate(title.data(), static_cast<gssize>(title.size()), nullptr)) {
    return Error::Invalid("window title is not UTF-8");
  }
  gtk_window_set_title(gtk_window(), title.c_str());
  return OkStatus();
}

bool AppWindow::is_maximized() const { return !closed_ && gtk_window_is_maximized(gtk_window()); }

void AppWindow::maximize() {
  if (!closed_) carry_out(model_->maximize());
}

void AppWindow::unmaximize() {
  if (!closed_) carry_out(model_->unmaximize());
}

bool AppWindow::is_minimized() const {
  return !closed_ && (native_state(window_.get()) & GDK_WINDOW_STATE_ICONIFIED);
}

void AppWindow::minimize() {
  // Tested here as well as in withheld_actions(), so a call that does not come from the greyed
  // menu item is refused too.
  if (!closed_ && config_.minimizable) gtk_window_iconify(gtk_window());
}

void AppWindow::present() {
  if (closed_) return;
  // Window managers may refuse focus to a request with an old or missing timestamp, so the current
  // server time is sent where there is one.
  gtk_window_present_with_time(gtk_window(), activation_time(window_.get()));
}

void AppWindow::toggle_full_screen() {
  if (!closed_) carry_out(model_->toggle_full_screen());
}

void AppWindow::zoom_page(ZoomChange change) {
  if (!closed_) page_zoomer_->change(change);
}

void AppWindow::close() {
  // Destruction emits "destroy" at once, so on_destroy has set closed_ by the time this returns;
  // the AppWindow itself lives on.
  if (!closed_) gtk_widget_destroy(window_.get());
}

void AppWindow::print() {
  if (!closed_) print_page(web_view(), gtk_window(), std::cerr);
}

void AppWindow::perform(MenuAction action) { perform_menu_action(action, *this, platform_); }

void AppWindow::carry_out(const WindowRequests& requests) {
  for (const WindowRequest& request : requests) system_->carry_out(request);
}

// Safe to repeat, as it reads current values rather than an event's. Decorations that are not
// known yet are skipped, which leaves the model with what it was last told; an empty Insets, by
// contrast, is passed on as a real answer.
void AppWindow::follow_window_manager() {
  const MonitorRoom room = monitor_room(gtk_window());
  carry_out(model_->room_changed(room.work_area, room.monitor));
  if (std::optional<Insets> decorations = system_->decorations()) {
    carry_out(model_->decorations_stated(*decorations));
  }
  carry_out(model_->state_changed(system_->state()));
  system_->follow_allocation();
}

void AppWindow::on_menu_item(GtkMenuItem* item, gpointer self) {
  static_cast<AppWindow*>(self)->perform(menu_item_action(item));
}

gboolean AppWindow::on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  // State goes in before size. GDK can report the new size before it knows the window is
  // maximised, and the model would otherwise judge an enlarged size by the old state.
  self->follow_window_manager();
  self->carry_out(self->model_->configured(self->system_->content()));
  // FALSE lets GTK's own configure handling run, which the window needs to lay itself out at the
  // new size.
  return FALSE;
}

gboolean AppWindow::on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self) {
  static_cast<AppWindow*>(self)->follow_window_manager();
  return FALSE;
}

// Runs for a change to any property, without filtering by name, since decorations and state may
// both be announced this way.
gboolean AppWindow::on_property(GtkWidget*, GdkEventProperty*, gpointer self) {
  static_cast<AppWindow*>(self)->follow_window_manager();
  return FALSE;
}

void AppWindow::on_allocated(GtkWidget*, GdkRectangle*, gpointer self) {
  static_cast<AppWindow*>(self)->follow_window_manager();
}

void AppWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<AppWindow*>(data);
  // Set before the platform is told, so closed() already answers true during that call.
  self->closed_ = true;
  self->platform_.window_closed();
}

}  // namespace tavix::gtk
