// One application window: a GTK toplevel holding the menu bar (when a menu is installed) and a
// WebKit web view fed by the window's WebContent. Owned by GtkPlatform; main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "app/menu.h"
#include "app/platform.h"
#include "app/user_activation.h"
#include "gtk/gobject_ptr.h"
#include "gtk/navigation_guard.h"
#include "gtk/web_process_recovery.h"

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

  const std::string& label() const override { return label_; }
  Status set_title(const std::string& title) override;
  bool is_zoomed() const override;
  void zoom() override;
  bool is_minimized() const override;
  void make_key_and_front() override;
  bool take_user_action() override { return user_activation_.consume(); }
  Rect display_frame() const override;
  void move_to(Point outer_top_left) override;

  void unzoom();
  void toggle_full_screen();
  void close();
  bool closed() const { return closed_; }

  // The answer to a request on the private scheme from this window's web view.
  std::optional<Response> answer(std::string_view url) const;

  GtkWindow* gtk_window() const { return GTK_WINDOW(window_.get()); }
  WebKitWebView* web_view() const { return web_view_; }
  WebKitUserContentManager* content_manager() const { return content_manager_.get(); }

 private:
  AppWindow(GtkPlatform& platform, const WindowConfig& config, WebContent content);

  void build(const WindowConfig& config, const Menu* menu);
  void perform(MenuAction action);
  void on_configured();
  void on_state_changed(GdkWindowState changed, GdkWindowState now);
  void on_page_message(JSCValue* value, WebKitScriptMessageReply* reply);

  static void on_menu_item(GtkMenuItem* item, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint time,
                               gpointer);
  static void on_activity_changed(GObject*, GParamSpec*, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton* event, gpointer self);

  GtkPlatform& platform_;
  std::string label_;
  WebContent content_;
  GObjectPtr<GtkWidget> window_;
  GObjectPtr<WebKitUserContentManager> content_manager_;
  WebKitWebView* web_view_ = nullptr;  // owned by window_
  std::optional<Point> requested_origin_;  // moved there, not yet confirmed
  // The latest frame the window had while neither maximised nor full screen; zoom() sets it
  // itself and holds it until the window is maximised.
  std::optional<Rect> last_normal_frame_;
  bool zooming_ = false;
  // Where un-maximising returns to: the last normal frame when the window became maximised.
  std::optional<Rect> normal_frame_;
  // Without "accept first mouse", a click that only activates the window stays from the page:
  // the server time at which the window last became active, and the button held back.
  guint32 activated_at_ = 0;
  guint held_back_button_ = 0;
  bool closed_ = false;
  UserActivation user_activation_;
  std::unique_ptr<NavigationGuard> navigation_guard_;
  std::unique_ptr<WebProcessRecovery> web_process_recovery_;
};

}  // namespace tavix::gtk
