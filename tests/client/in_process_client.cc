/*
 * Builds the client inside the test process, counts the configure events of its main window so
 * that a test can tell when the window has come to rest, and finds menu items by walking the live
 * widgets.
 */
#include "in_process_client.h"

#include "drive/wait.h"
#include "gtk/menu/menu_bar.h"
#include "x_desktop.h"

namespace tavix::test {

void InProcessClientTest::SetUp() {
  auto created = gtk::Client::create({.log = &log_});
  ASSERT_TRUE(created);
  client_ = std::move(created).value();
  platform_ = &client_->platform();
  window_ = client_->main_window();
  ASSERT_TRUE(window_);
  g_signal_connect(window_->gtk_window(), "configure-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer count) {
                     ++*static_cast<int*>(count);
                     return FALSE;
                   }),
                   &configures_);
}

bool InProcessClientTest::window_settled() {
  const int configured = configures_;
  // The order matters: the window manager finishes first, then the queue is drained so that its
  // events are counted, and only then are the counts compared. A count that went from 3 to 4 gives
  // false, and the caller may ask again.
  return window_manager_caught_up(gtk::milliseconds(5000)) &&
         gtk::spin_until([] { return !gtk_events_pending(); }, gtk::milliseconds(5000)) &&
         configures_ == configured;
}

void InProcessClientTest::TearDown() { client_.reset(); }

GtkMenuItem* menu_item_for(gtk::AppWindow& window, MenuAction action) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(window.gtk_window()));
  GList* rows = gtk_container_get_children(GTK_CONTAINER(box));
  GtkMenuItem* found = nullptr;
  GList* menus = gtk_container_get_children(GTK_CONTAINER(rows->data));
  for (GList* menu = menus; menu && !found; menu = menu->next) {
    GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(menu->data));
    GList* items = gtk_container_get_children(GTK_CONTAINER(submenu));
    for (GList* item = items; item && !found; item = item->next) {
      if (gtk::menu_item_action(GTK_MENU_ITEM(item->data)) == action) {
        found = GTK_MENU_ITEM(item->data);
      }
    }
    // This frees the list alone, not the widgets in it, so the item found stays valid as long as
    // its menu keeps it.
    g_list_free(items);
  }
  g_list_free(menus);
  g_list_free(rows);
  return found;
}

}  // namespace tavix::test
