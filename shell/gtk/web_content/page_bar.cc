#include "gtk/web_content/page_bar.h"

#include <string>

#include "app/page_bars.h"

namespace tavix::gtk {
namespace {

bool named(GtkWidget* widget) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
  return name && *name;
}

// The bar's own close button shows only an icon: it is named like the window's.
void name_buttons(GtkWidget* widget, gpointer) {
  if (GTK_IS_BUTTON(widget) && !named(widget)) {
    atk_object_set_name(gtk_widget_get_accessible(widget), std::string(kPageBarCloseName).c_str());
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), name_buttons, nullptr);
}

GtkWidget* first_shown_bar(GtkWidget* view, bool last) {
  GtkWidget* box = gtk_widget_get_parent(view);
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  GtkWidget* found = nullptr;
  for (GList* child = children; child; child = child->next) {
    GtkWidget* widget = GTK_WIDGET(child->data);
    if (GTK_IS_INFO_BAR(widget) && gtk_widget_get_visible(widget) && (last || !found)) {
      found = widget;
    }
  }
  g_list_free(children);
  return found;
}

// The web view keeps Tab for the page's own focus order, which it wraps around within the
// page: a bar shown above it is reached from there, forward to its first button and backward
// to its last.
gboolean on_view_key(GtkWidget* view, GdkEventKey* event, gpointer) {
  const bool forward = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab;
  const bool backward = event->keyval == GDK_KEY_ISO_Left_Tab;
  const GdkModifierType others = GdkModifierType(
      event->state & gtk_accelerator_get_default_mod_mask() & ~GDK_SHIFT_MASK);
  if ((!forward && !backward) || others) return FALSE;
  GtkWidget* bar = first_shown_bar(view, backward);
  if (!bar) return FALSE;
  return gtk_widget_child_focus(bar, backward ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD);
}

}  // namespace

GtkWidget* add_page_bar(WebKitWebView* view, GtkMessageType type, std::string_view message,
                        std::initializer_list<PageBarButton> buttons) {
  GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(view));
  if (!GTK_IS_BOX(box)) return nullptr;
  GtkWidget* bar = gtk_info_bar_new();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), type);
  GtkWidget* text = gtk_label_new(std::string(message).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), text);
  GtkWidget* actions = gtk_info_bar_get_action_area(GTK_INFO_BAR(bar));
  for (const PageBarButton& button : buttons) {
    GtkWidget* added = gtk_info_bar_add_button(GTK_INFO_BAR(bar),
                                               std::string(button.label).c_str(), button.response);
    // Packed from the start, the buttons stand in the order Tab takes them (the bar's layout
    // still puts them at its end).
    gtk_box_set_child_packing(GTK_BOX(actions), added, FALSE, FALSE, 0, GTK_PACK_START);
  }
  name_buttons(bar, nullptr);
  gtk_widget_show_all(bar);
  gtk_widget_set_no_show_all(bar, TRUE);  // the window's show_all leaves it hidden
  gtk_widget_hide(bar);

  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
  GValue position = G_VALUE_INIT;
  g_value_init(&position, G_TYPE_INT);
  gtk_container_child_get_property(GTK_CONTAINER(box), GTK_WIDGET(view), "position", &position);
  gtk_box_reorder_child(GTK_BOX(box), bar, g_value_get_int(&position));

  static const char kTabHandled[] = "tavix-page-bar-tab";
  if (!g_object_get_data(G_OBJECT(view), kTabHandled)) {
    g_object_set_data(G_OBJECT(view), kTabHandled, GINT_TO_POINTER(1));
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_view_key), nullptr);
  }
  return bar;
}

void hide_page_bar(GtkWidget* bar, WebKitWebView* view) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(bar)));
  const bool had_keyboard = focus && gtk_widget_is_ancestor(focus, bar);
  gtk_widget_hide(bar);
  if (had_keyboard) gtk_widget_grab_focus(GTK_WIDGET(view));
}

}  // namespace tavix::gtk
