// A file dragged from another application and dropped on the window is taken by the shell: the
// page the window shows stays, where the web view on its own would load the file in its place.
#include <gmock/gmock.h>

#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

// What a drag from a file manager carries: a file's address as text/uri-list.
class FileDragSource {
 public:
  FileDragSource() : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), handle_(gtk_event_box_new()) {
    gtk_container_add(GTK_CONTAINER(handle_), gtk_label_new("dropped.html"));
    gtk_container_add(GTK_CONTAINER(window_), handle_);
    gtk_window_set_default_size(GTK_WINDOW(window_), 200, 100);
    gtk_window_move(GTK_WINDOW(window_), 2000, 100);  // clear of the page's window
    GtkTargetEntry uri_list{const_cast<char*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(handle_, GDK_BUTTON1_MASK, &uri_list, 1, GDK_ACTION_COPY);
    g_signal_connect(handle_, "drag-data-get", G_CALLBACK(on_data_get), nullptr);
    g_signal_connect(handle_, "drag-begin", G_CALLBACK(on_begin), this);
    g_signal_connect(handle_, "drag-end", G_CALLBACK(on_end), this);
    g_signal_connect(handle_, "drag-failed", G_CALLBACK(on_failed), this);
    gtk_widget_show_all(window_);
  }
  ~FileDragSource() { gtk_widget_destroy(window_); }

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  GtkWidget* handle() const { return handle_; }
  // Whether the window under the pointer has said it would take the drop.
  bool accepted() const {
    return context_ && gdk_drag_context_get_selected_action(context_) != 0;
  }

  bool begun = false;
  bool ended = false;
  bool failed = false;

 private:
  static void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                          gpointer) {
    gchar* uris[] = {const_cast<gchar*>("file:///tmp/tavix-dropped.html"), nullptr};
    gtk_selection_data_set_uris(data, uris);
  }
  static void on_begin(GtkWidget*, GdkDragContext* context, gpointer self) {
    static_cast<FileDragSource*>(self)->begun = true;
    static_cast<FileDragSource*>(self)->context_ = context;
  }
  static void on_end(GtkWidget*, GdkDragContext*, gpointer self) {
    static_cast<FileDragSource*>(self)->ended = true;
  }
  static gboolean on_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer self) {
    static_cast<FileDragSource*>(self)->failed = true;
    return FALSE;
  }

  GtkWidget* window_;
  GtkWidget* handle_;
  GdkDragContext* context_ = nullptr;
};

// The centre of a widget, in screen coordinates.
std::pair<int, int> screen_centre(GtkWidget* widget) {
  GtkAllocation area{};
  gtk_widget_get_allocation(widget, &area);
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  if (!gtk_widget_get_has_window(widget)) {
    x += area.x;
    y += area.y;
  }
  return {x + area.width / 2, y + area.height / 2};
}

class FileDropTest : public FixturePageTest {};

TEST_F(FileDropTest, AFileDroppedOnThePageLeavesThePageInPlace) {
  load("links.html");
  const std::string page = current_url();
  bool over_the_page = false;
  const gulong watch = g_signal_connect(
      web_view(), "drag-motion",
      G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer seen) {
        *static_cast<bool*>(seen) = true;
        return FALSE;
      }),
      &over_the_page);

  FileDragSource source;
  ASSERT_TRUE(wait_until([&] { return is_active_window(source.window()); }));
  auto [from_x, from_y] = screen_centre(source.handle());
  auto [to_x, to_y] = screen_centre(GTK_WIDGET(web_view()));
  move_pointer(from_x, from_y);
  left_button(true);
  // Past the drag threshold, then over the page, nudged until the page's view would take it.
  for (int step = 1; !source.begun && step <= 40; ++step) {
    move_pointer(from_x - step, from_y);
    wait_until([&] { return source.begun; }, milliseconds(100));
  }
  ASSERT_TRUE(source.begun) << "the drag never began";
  for (int step = 0; !(over_the_page && source.accepted()) && step < 80; ++step) {
    move_pointer(to_x + step % 2, to_y);
    wait_until([&] { return over_the_page && source.accepted(); }, milliseconds(100));
  }
  const bool accepted = source.accepted();
  left_button(false);
  g_signal_handler_disconnect(web_view(), watch);
  ASSERT_TRUE(over_the_page) << "the drag never reached the page";
  ASSERT_TRUE(accepted) << "the page's view never offered to take the drop";
  ASSERT_TRUE(wait_until([&] { return source.ended; }));

  EXPECT_FALSE(source.failed) << "the shell did not take the drop";
  wait_for_pending_tasks();
  EXPECT_EQ(current_url(), page);
  EXPECT_EQ(eval("document.readyState"), "complete");
}

}  // namespace
}  // namespace tavix::test
