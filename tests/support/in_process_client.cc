/*
 * Runs the client inside the test process and reads its window's state through GTK and GDK. start
 * fills platform_ and window_ with plain pointers obtained from client_, so the other methods need
 * a successful start and a living client. The fixture starts the client in SetUp, counts configure
 * events for window_settled, and drops the client in TearDown.
 */
#include "in_process_client.h"

#include "drive/wait.h"
#include "gtk/menu/menu_bar.h"
#include "gtk/platform/gtk_platform.h"
#include "x_desktop.h"

namespace tavix::test {

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return gtk::spin_until(done, timeout);
}

bool InProcessClient::start() {
  auto created = gtk::Client::create({.log = &log_});
  if (!created) return false;
  client_ = std::move(created).value();
  platform_ = &client_->platform();
  window_ = client_->main_window();
  return window_ != nullptr;
}

GdkWindow* InProcessClient::native() const {
  // Null until the window is realized, which is why maximised() tests it before asking for the
  // state.
  return gtk_widget_get_window(GTK_WIDGET(window_->gtk_window()));
}

GdkRectangle InProcessClient::frame() const {
  GdkRectangle extents{};
  gdk_window_get_frame_extents(native(), &extents);
  return extents;
}

Size InProcessClient::view_size() const {
  GtkWidget* view = GTK_WIDGET(window_->web_view());
  return {gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view)};
}

bool InProcessClient::maximised() const {
  return native() && gtk_widget_get_mapped(GTK_WIDGET(window_->gtk_window())) &&
         (gdk_window_get_state(native()) & GDK_WINDOW_STATE_MAXIMIZED);
}

std::string InProcessClient::describe() const {
  const GdkRectangle f = frame();
  const Size page = view_size();
  return "frame " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
         std::to_string(f.width) + "x" + std::to_string(f.height) + ", page " +
         std::to_string(page.width) + "x" + std::to_string(page.height);
}

void InProcessClientTest::SetUp() {
  ASSERT_TRUE(start());
  // The plus sign turns the lambda into the plain function pointer that G_CALLBACK can cast.
  // Returning FALSE lets GTK go on handling the event.
  g_signal_connect(window_->gtk_window(), "configure-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer count) {
                     ++*static_cast<int*>(count);
                     return FALSE;
                   }),
                   &configures_);
}

bool InProcessClientTest::window_settled() {
  // The count is taken before both waits, so a configure arriving during either makes the result
  // false: 3 before and 4 after means the window was still changing, and the caller has to ask
  // again.
  const int configured = configures_;
  return window_manager_caught_up(gtk::milliseconds(5000)) &&
         gtk::spin_until([] { return !gtk_events_pending(); }, gtk::milliseconds(5000)) &&
         configures_ == configured;
}

void InProcessClientTest::TearDown() { client_.reset(); }

GtkMenuItem* menu_item_for(gtk::AppWindow& window, MenuAction action) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(window.gtk_window()));
  GList* rows = gtk_container_get_children(GTK_CONTAINER(box));
  GtkMenuItem* found = nullptr;
  // Relies on the menu bar being the first child of the window's box, and on each of its entries
  // having a submenu.
  GList* menus = gtk_container_get_children(GTK_CONTAINER(rows->data));
  for (GList* menu = menus; menu && !found; menu = menu->next) {
    GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(menu->data));
    GList* items = gtk_container_get_children(GTK_CONTAINER(submenu));
    for (GList* item = items; item && !found; item = item->next) {
      if (gtk::menu_item_action(GTK_MENU_ITEM(item->data)) == action) {
        found = GTK_MENU_ITEM(item->data);
      }
    }
    // get_children returns a new list each time, to be freed here; the widgets in it still belong
    // to their containers, so `found` stays usable.
    g_list_free(items);
  }
  g_list_free(menus);
  g_list_free(rows);
  return found;
}

}  // namespace tavix::test
