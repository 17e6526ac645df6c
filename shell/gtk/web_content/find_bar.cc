#include "gtk/web_content/find_bar.h"

#include <algorithm>

#include "app/find_in_page.h"

namespace tavix::gtk {
namespace {

constexpr const char* kPlaceholder = "在页面中查找";
constexpr guint kFindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// Beyond this many matches the engine stops counting and highlighting.
constexpr guint kMostMatches = 10000;
// Scripts of the find bar's own run apart from the page's.
constexpr const char* kWorld = "tavix-find";

GtkWidget* icon_button(const char* icon, const char* name) {
  GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
  gtk_widget_set_tooltip_text(button, name);
  atk_object_set_name(gtk_widget_get_accessible(button), name);
  gtk_widget_set_focus_on_click(button, FALSE);
  return button;
}

// The search bar's own close button, which the bar keeps hidden, is named all the same: a
// screen reader may list hidden controls too.
void name_unnamed_buttons(GtkWidget* widget, gpointer name) {
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const char* named = atk_object_get_name(accessible);
  if (GTK_IS_BUTTON(widget) && (!named || !*named)) {
    atk_object_set_name(accessible, static_cast<const char*>(name));
  }
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(GTK_CONTAINER(widget), name_unnamed_buttons, name);
  }
}

void run_in_page(WebKitWebView* view, const char* script, GCancellable* cancellable,
                 GAsyncReadyCallback done, gpointer data) {
  webkit_web_view_evaluate_javascript(view, script, -1, kWorld, nullptr, cancellable, done, data);
}

}  // namespace

FindBar::FindBar(WebKitWebView* view) : view_(view), cancellable_(g_cancellable_new()) {
  GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(view));
  if (!GTK_IS_BOX(box)) return;
  build(box);
  g_signal_connect(view, "notify::uri", G_CALLBACK(on_address), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), this);
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_page_click), this);
  g_signal_connect(view, "destroy", G_CALLBACK(on_view_destroyed), this);
  g_signal_connect(webkit_web_view_get_find_controller(view), "counted-matches",
                   G_CALLBACK(on_counted), this);
}

FindBar::~FindBar() {
  g_cancellable_cancel(cancellable_.get());
  if (!view_) return;
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(view_), this);
  if (!bar_) return;
  for (GtkWidget* part : {bar_, entry_, previous_, next_, close_}) {
    g_signal_handlers_disconnect_by_data(part, this);
  }
}

void FindBar::build(GtkWidget* box) {
  entry_ = gtk_search_entry_new();
  gtk_entry_set_placeholder_text(GTK_ENTRY(entry_), kPlaceholder);
  gtk_entry_set_width_chars(GTK_ENTRY(entry_), 28);
  atk_object_set_name(gtk_widget_get_accessible(entry_), kPlaceholder);
  previous_ = icon_button("go-up-symbolic", "上一项");
  next_ = icon_button("go-down-symbolic", "下一项");
  count_ = gtk_label_new(nullptr);
  gtk_label_set_width_chars(GTK_LABEL(count_), 14);
  gtk_label_set_xalign(GTK_LABEL(count_), 0);
  close_ = icon_button("window-close-symbolic", "关闭查找栏");

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* linked = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_style_context_add_class(gtk_widget_get_style_context(linked), GTK_STYLE_CLASS_LINKED);
  gtk_container_add(GTK_CONTAINER(linked), entry_);
  gtk_container_add(GTK_CONTAINER(linked), previous_);
  gtk_container_add(GTK_CONTAINER(linked), next_);
  gtk_container_add(GTK_CONTAINER(row), linked);
  gtk_container_add(GTK_CONTAINER(row), count_);
  gtk_container_add(GTK_CONTAINER(row), close_);

  // Shown and hidden as a whole rather than revealed: what the bar holds is ready for the
  // keys typed right after Ctrl+F.
  bar_ = gtk_search_bar_new();
  gtk_container_add(GTK_CONTAINER(bar_), row);
  gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(bar_), TRUE);
  name_unnamed_buttons(bar_, const_cast<char*>("关闭查找栏"));
  gtk_widget_show_all(bar_);
  gtk_widget_set_no_show_all(bar_, TRUE);  // the window's show_all leaves it hidden
  gtk_widget_hide(bar_);
  gtk_box_pack_start(GTK_BOX(box), bar_, FALSE, FALSE, 0);
  GValue position = G_VALUE_INIT;
  g_value_init(&position, G_TYPE_INT);
  gtk_container_child_get_property(GTK_CONTAINER(box), GTK_WIDGET(view_), "position", &position);
  gtk_box_reorder_child(GTK_BOX(box), bar_, g_value_get_int(&position));
  show_count();

  // The bar goes with the window's widgets, and the signals of its parts with it.
  g_signal_connect_swapped(bar_, "destroy", G_CALLBACK(+[](FindBar* self) {
                             self->bar_ = self->entry_ = self->previous_ = self->next_ =
                                 self->count_ = self->close_ = nullptr;
                           }),
                           this);
  g_signal_connect(entry_, "search-changed", G_CALLBACK(on_search_changed), this);
  g_signal_connect(entry_, "activate", G_CALLBACK(on_activate), this);
  g_signal_connect(entry_, "insert-text", G_CALLBACK(on_insert), this);
  g_signal_connect_after(entry_, "key-press-event", G_CALLBACK(on_entry_key), this);
  g_signal_connect(entry_, "stop-search", G_CALLBACK(on_stop), this);
  g_signal_connect_swapped(entry_, "next-match", G_CALLBACK(on_next), this);
  g_signal_connect_swapped(entry_, "previous-match", G_CALLBACK(on_previous), this);
  g_signal_connect_swapped(next_, "clicked", G_CALLBACK(on_next), this);
  g_signal_connect_swapped(previous_, "clicked", G_CALLBACK(on_previous), this);
  g_signal_connect_swapped(close_, "clicked", G_CALLBACK(+[](FindBar* self) { self->close(); }),
                           this);
}

bool FindBar::is_open() const {
  return bar_ && gtk_widget_get_visible(bar_);
}

void FindBar::open() {
  if (!bar_ || !view_) return;
  const bool was_open = is_open();
  gtk_widget_show(bar_);
  // Selecting the entry's text would take the primary selection, and with it the page's own:
  // the entry's text is selected once the page's has been read. The highlights went with the
  // bar: its text is searched again, unless the page's selection takes its place.
  // Until then, what is typed takes the place of the text as if it were selected.
  gtk_entry_grab_focus_without_selecting(GTK_ENTRY(entry_));
  typing_replaces_ = gtk_entry_get_text_length(GTK_ENTRY(entry_)) > 0;
  selection_pending_ = true;
  take_page_selection(!was_open);
}

void FindBar::next() {
  if (!is_open()) open();
  step(true);
}

void FindBar::previous() {
  if (!is_open()) open();
  step(false);
}

void FindBar::close() {
  if (!is_open()) return;
  ++search_;
  total_.reset();
  if (view_) webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
  show_count();
  gtk_widget_hide(bar_);
  if (view_) gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void FindBar::search_anew() {
  if (!view_ || !bar_) return;
  ++search_;
  total_.reset();
  text_ = gtk_entry_get_text(GTK_ENTRY(entry_));
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  if (text_.empty()) {
    webkit_find_controller_search_finish(finder);
    show_count();
    return;
  }
  counts_asked_.push_back(search_);
  webkit_find_controller_count_matches(finder, text_.c_str(), kFindOptions, kMostMatches);
}

void FindBar::counted(int count) {
  if (counts_asked_.empty()) return;
  const unsigned asked_by = counts_asked_.front();
  counts_asked_.pop_front();
  if (asked_by != search_ || !view_) return;
  total_ = count;
  go_to_first();
}

void FindBar::go_to_first() {
  current_ = 1;
  clicked_ = false;
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  if (*total_) {
    clear_page_selection();
    webkit_find_controller_search(finder, text_.c_str(), kFindOptions, kMostMatches);
  } else {
    webkit_find_controller_search_finish(finder);
  }
  show_count();
}

void FindBar::step(bool forward) {
  if (!view_ || !total_ || !*total_) return;
  if (clicked_) {
    go_to_first();
    return;
  }
  WebKitFindController* finder = webkit_web_view_get_find_controller(view_);
  if (forward) {
    webkit_find_controller_search_next(finder);
    current_ = current_ % *total_ + 1;
  } else {
    webkit_find_controller_search_previous(finder);
    current_ = current_ == 1 ? *total_ : current_ - 1;
  }
  show_count();
}

void FindBar::show_count() {
  if (!bar_) return;
  const std::string text = total_ ? match_count_text(current_, *total_) : "";
  gtk_label_set_text(GTK_LABEL(count_), text.c_str());
  // The entry's description carries the count too, so that a screen reader reads it as it
  // changes while the keyboard stays in the entry.
  atk_object_set_description(gtk_widget_get_accessible(entry_), text.c_str());
  const bool steps = total_ && *total_ > 0;
  gtk_widget_set_sensitive(previous_, steps);
  gtk_widget_set_sensitive(next_, steps);
}

void FindBar::clear_page_selection() {
  // The engine takes the messages of one page in order: the selection is gone before the
  // search that follows starts.
  run_in_page(view_, "getSelection().removeAllRanges()", cancellable_.get(), nullptr, nullptr);
}

void FindBar::take_page_selection(bool search_anyway) {
  search_when_taken_ = search_anyway;
  run_in_page(view_, "getSelection().toString().replace(/\\s+/g, ' ').trim().slice(0, 256)",
              cancellable_.get(), on_selection, this);
}

void FindBar::on_selection(GObject* view, GAsyncResult* result, gpointer data) {
  GErrorPtr error;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result,
                                                               error.out());
  if (!value) return;  // cancelled with the bar, or the page went meanwhile
  GObjectPtr<JSCValue> held(value);
  auto* self = static_cast<FindBar*>(data);
  // Where the user typed first, what was typed stands.
  if (!self->is_open() || !self->selection_pending_) return;
  self->selection_pending_ = self->typing_replaces_ = false;
  GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : g_strdup(""));
  const bool taken =
      *text.get() && std::string_view(text.get()) != gtk_entry_get_text(GTK_ENTRY(self->entry_));
  if (taken) gtk_entry_set_text(GTK_ENTRY(self->entry_), text.get());  // searched once it rests
  gtk_editable_select_region(GTK_EDITABLE(self->entry_), 0, -1);
  if (!taken && self->search_when_taken_) self->search_anew();
}

void FindBar::on_search_changed(GtkSearchEntry*, gpointer self) {
  auto* bar = static_cast<FindBar*>(self);
  if (bar->is_open()) bar->search_anew();
}

void FindBar::on_insert(GtkEditable* entry, gchar*, gint, gint* position, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  self->selection_pending_ = false;
  if (!self->typing_replaces_) return;
  self->typing_replaces_ = false;
  gtk_editable_delete_text(entry, 0, -1);
  *position = 0;
}

void FindBar::on_activate(GtkEntry*, gpointer self) { static_cast<FindBar*>(self)->next(); }

gboolean FindBar::on_entry_key(GtkWidget*, GdkEventKey* event, gpointer self) {
  const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                     event->keyval == GDK_KEY_ISO_Enter;
  const GdkModifierType mods =
      GdkModifierType(event->state & gtk_accelerator_get_default_mod_mask());
  if (!enter || mods != GDK_SHIFT_MASK) return FALSE;
  static_cast<FindBar*>(self)->previous();
  return TRUE;
}

void FindBar::on_stop(GtkSearchEntry*, gpointer self) { static_cast<FindBar*>(self)->close(); }
void FindBar::on_next(gpointer self) { static_cast<FindBar*>(self)->next(); }
void FindBar::on_previous(gpointer self) { static_cast<FindBar*>(self)->previous(); }

void FindBar::on_counted(WebKitFindController*, guint count, gpointer self) {
  static_cast<FindBar*>(self)->counted(static_cast<int>(std::min(count, kMostMatches)));
}

// A console view is switched by the address's fragment; another page loads anew.
void FindBar::on_page_changed(WebKitWebView* view, gpointer self) {
  auto* bar = static_cast<FindBar*>(self);
  if (bar->is_open() && !webkit_web_view_is_loading(view)) bar->search_anew();
}

void FindBar::on_address(WebKitWebView* view, GParamSpec*, gpointer self) {
  on_page_changed(view, self);
}

void FindBar::on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_FINISHED) on_page_changed(view, self);
}

gboolean FindBar::on_page_click(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<FindBar*>(self)->clicked_ = true;
  return FALSE;
}

void FindBar::on_view_destroyed(GtkWidget*, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  g_cancellable_cancel(self->cancellable_.get());
  g_signal_handlers_disconnect_by_data(self->view_, self);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(self->view_), self);
  self->view_ = nullptr;
}

}  // namespace tavix::gtk
