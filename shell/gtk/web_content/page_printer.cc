/*
 * Runs the desktop's print dialog for a web view, and ties a widget's sensitivity to the view's
 * loading state. Each print_page call makes its own operation, whose one reference is dropped by
 * the "finished" handler or, on cancel, by print_page itself.
 */
#include "gtk/web_content/page_printer.h"

#include "gtk/gobject_ptr.h"

namespace tavix::gtk {
namespace {

void on_failed(WebKitPrintOperation*, GError* error, gpointer log) {
  *static_cast<std::ostream*>(log) << "Printing failed: " << (error ? error->message : "")
                                   << '\n';
}

void follow_loading(WebKitWebView* view, GParamSpec*, gpointer item) {
  gtk_widget_set_sensitive(GTK_WIDGET(item), !webkit_web_view_is_loading(view));
}

}  // namespace

void print_page(WebKitWebView* view, GtkWindow* parent, std::ostream& log) {
  if (!view || webkit_web_view_is_loading(view)) return;
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
  gtk_page_setup_set_orientation(setup.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  webkit_print_operation_set_page_setup(operation, setup.get());
  // The connection keeps the address of `log`, so the stream must outlive the operation, which can
  // run on after print_page returns.
  g_signal_connect(operation, "failed", G_CALLBACK(on_failed), &log);
  // The operation holds itself until the engine has finished printing what was chosen.
  g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
  if (webkit_print_operation_run_dialog(operation, parent) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    // Disconnected first, so that the unref below stays the only one.
    g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(g_object_unref),
                                         nullptr);
    g_object_unref(operation);
  }
}

void grey_out_while_loading(GtkWidget* item, WebKitWebView* view) {
  // The notify signal tells only of later changes, so the present state is set here.
  follow_loading(view, nullptr, item);
  // The connection ends with `item`, so follow_loading is not called for a widget that is gone.
  g_signal_connect_object(view, "notify::is-loading", G_CALLBACK(follow_loading), item,
                          GConnectFlags(0));
}

}  // namespace tavix::gtk
