// A window's find bar: a search bar right above the web view that finds text in the page the
// view shows, as the user types, with the engine's find controller. It ignores case, wraps at
// either end, highlights every match and scrolls the current one into view; the engine lets
// full-width and half-width letters and digits find each other. While it is open, the page's
// new content (a console view switched, another page) is searched again. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <optional>
#include <string>

#include "gtk/gobject_ptr.h"

namespace tavix::gtk {

class FindBar {
 public:
  // Packs the hidden bar right above `view`, which must sit in a vertical GtkBox; without one
  // the bar never shows.
  explicit FindBar(WebKitWebView* view);
  ~FindBar();
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;

  // Shows the bar with the keyboard in its entry, all its text selected; the text selected in
  // the page, when there is some, takes the entry's place.
  void open();
  // Goes to the next or previous match, opening the bar first where it is closed.
  void next();
  void previous();
  // Hides the bar and the highlights; the keyboard goes back to the page.
  void close();
  bool is_open() const;

 private:
  void build(GtkWidget* box);
  // Looks for the entry's text anew: counts its matches, then goes to the first one.
  void search_anew();
  void counted(int count);
  void go_to_first();
  void step(bool forward);
  void show_count();
  // Takes the page's selection away, so that the engine's next search starts at the top.
  void clear_page_selection();
  // Reads the text selected in the page into the entry; where there is none, searches the
  // entry's text again when `search_anyway`.
  void take_page_selection(bool search_anyway);

  static void on_search_changed(GtkSearchEntry*, gpointer self);
  static void on_insert(GtkEditable* entry, gchar*, gint, gint* position, gpointer self);
  static void on_activate(GtkEntry*, gpointer self);
  static gboolean on_entry_key(GtkWidget*, GdkEventKey* event, gpointer self);
  static void on_stop(GtkSearchEntry*, gpointer self);
  static void on_next(gpointer self);
  static void on_previous(gpointer self);
  static void on_counted(WebKitFindController*, guint count, gpointer self);
  static void on_page_changed(WebKitWebView* view, gpointer self);
  static void on_address(WebKitWebView* view, GParamSpec*, gpointer self);
  static void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_page_click(GtkWidget*, GdkEvent*, gpointer self);
  static void on_view_destroyed(GtkWidget*, gpointer self);
  static void on_selection(GObject* view, GAsyncResult* result, gpointer self);

  WebKitWebView* view_;  // weak: cleared when the view goes
  GtkWidget* bar_ = nullptr;  // owned by the view's box; cleared with the rest when it goes
  GtkWidget* entry_ = nullptr;
  GtkWidget* previous_ = nullptr;
  GtkWidget* next_ = nullptr;
  GtkWidget* count_ = nullptr;
  GtkWidget* close_ = nullptr;
  GObjectPtr<GCancellable> cancellable_;

  std::string text_;
  // The search each count asked for belongs to, oldest first: the engine answers in order.
  std::deque<unsigned> counts_asked_;
  unsigned search_ = 0;
  std::optional<int> total_;  // once counted
  // The bar counts the engine's steps itself, from the first match; a click in the page moves
  // where the engine would go on from, so the next step starts at the first match again.
  int current_ = 0;  // 1-based
  bool clicked_ = false;
  bool search_when_taken_ = false;
  // The page's selection is still to come into the entry, unless the user types first.
  bool selection_pending_ = false;
  // Opened on an earlier text that is not yet selected: typing replaces it all the same.
  bool typing_replaces_ = false;
};

}  // namespace tavix::gtk
