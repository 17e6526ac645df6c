// One application window: a GTK toplevel holding the menu bar (when a menu is installed) above
// the window's web content view, and the menu's actions. Its frame, size limits and state are
// the window model's: the window feeds it the toolkit's events and carries out its requests
// through the windowing system's way. Owned by GtkPlatform; main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "app/menu.h"
#include "app/platform.h"
#include "app/user_activation.h"
#include "app/window_model.h"
#include "gtk/gobject_ptr.h"
#include "gtk/web_content/find_bar.h"
#include "gtk/web_content/navigation_guard.h"
#include "gtk/web_content/page_zoomer.h"
#include "gtk/web_content/unresponsive_page.h"
#include "gtk/web_content/web_content_view.h"
#include "gtk/web_content/web_process_recovery.h"
#include "gtk/window/activating_click_guard.h"
#include "gtk/window/window_system.h"

namespace tavix::gtk {

class GtkPlatform;

class AppWindow final : public PlatformWindow {
 public:
  // Builds and shows the window; its web view starts loading `address`.
  static Result<std::unique_ptr<AppWindow>> create(GtkPlatform& platform,
                                                   const WindowConfig& config,
                                                   WebContent content, const Menu* menu,
                                                   const std::string& address);
  ~AppWindow() override;
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  const std::string& label() const override { return config_.label; }
  Status set_title(const std::string& title) override;
  bool is_maximized() const override;
  // Does nothing while the window is full screen, or when it is not maximizable.
  void maximize() override;
  bool is_minimized() const override;
  void present() override;
  bool take_user_action() override { return user_activation_.consume(); }
  void unmaximize();
  // Does nothing when the window is not minimizable.
  void minimize();
  void toggle_full_screen();
  // Steps the zoom of the pages the window shows.
  void zoom_page(ZoomChange change);
  void close();
  bool closed() const { return closed_; }
  // The print dialog for the page the window shows.
  void print();
  FindBar& find_bar() { return *find_bar_; }

  // What the menu item for `action` does, chosen in this window.
  void perform(MenuAction action);

  // The answer to a request on the private scheme from this window's web view.
  std::optional<Response> answer(std::string_view url) const { return content_.answer(url); }

  GtkWindow* gtk_window() const { return GTK_WINDOW(window_.get()); }
  WebKitWebView* web_view() const { return content_.web_view(); }
  WebKitUserContentManager* content_manager() const { return content_.content_manager(); }

 private:
  AppWindow(GtkPlatform& platform, const WindowConfig& config, WebContent content);

  void build(const WindowConfig& config, const Menu* menu);
  int add_menu_bar(GtkBox* box, const Menu& menu);
  void carry_out(const WindowRequests& requests);
  // Tells the model what the display and the window manager tell now.
  void follow_window_manager();

  static void on_menu_item(GtkMenuItem* item, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static gboolean on_property(GtkWidget*, GdkEventProperty*, gpointer self);
  static void on_allocated(GtkWidget*, GdkRectangle*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  GtkPlatform& platform_;
  const WindowConfig config_;
  GObjectPtr<GtkWidget> window_;
  WebContentView content_;
  std::unique_ptr<ActivatingClickGuard> click_guard_;
  UserActivation user_activation_;
  std::unique_ptr<NavigationGuard> navigation_guard_;
  std::unique_ptr<WebProcessRecovery> web_process_recovery_;
  std::unique_ptr<PageZoomer> page_zoomer_;
  std::unique_ptr<UnresponsivePage> unresponsive_page_;
  std::unique_ptr<FindBar> find_bar_;
  std::unique_ptr<WindowSystem> system_;
  std::optional<WindowModel> model_;
  bool closed_ = false;
};

}  // namespace tavix::gtk
