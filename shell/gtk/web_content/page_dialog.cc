/*
 * Shows a page's alert, confirm and prompt requests as GTK dialogs. The signal handler builds the
 * dialog and returns at once, holding a reference to the request; the response handler later
 * writes the answer into the request, closes it and destroys the dialog.
 */
#include "gtk/web_content/page_dialog.h"

#include <gtk/gtk.h>

#include "core/identity.h"

namespace tavix::gtk {
namespace {

constexpr int kMessageWidthChars = 60;

// The toolkit's own button labels, in the user's language.
const char* toolkit_label(const char* label) { return g_dgettext("gtk30", label); }

void on_response(GtkDialog* dialog, int response, gpointer data) {
  auto* request = static_cast<WebKitScriptDialog*>(data);
  // Cancel, Escape and closing the window all give some other response, so they count as a
  // refusal.
  const bool accepted = response == GTK_RESPONSE_OK;
  switch (webkit_script_dialog_get_dialog_type(request)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(request, accepted);
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // A refused prompt gets no text, which the page can tell apart from an accepted empty entry.
      if (accepted) {
        auto* entry = GTK_ENTRY(g_object_get_data(G_OBJECT(dialog), "entry"));
        webkit_script_dialog_prompt_set_text(request, gtk_entry_get_text(entry));
      }
      break;
    default: break;
  }
  // The answer must be set before this, since closing ends the request; the reference taken when
  // the dialog was shown is released after it.
  webkit_script_dialog_close(request);
  webkit_script_dialog_unref(request);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

gboolean show_page_dialog(WebKitWebView* view, WebKitScriptDialog* request, gpointer) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(request);
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;  // the engine's own
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // A view that is in no window gets some other widget as its toplevel, and the dialog then has no
  // parent.
  GtkWindow* parent = gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      identity::kProductName, parent,
      GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), nullptr, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  // An alert has nothing to refuse, so OK is its only button.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), toolkit_label("_Cancel"), GTK_RESPONSE_CANCEL);
  }
  GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(dialog), toolkit_label("_OK"), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  gtk_box_set_spacing(GTK_BOX(content), 12);
  GtkWidget* message = gtk_label_new(webkit_script_dialog_get_message(request));
  gtk_label_set_selectable(GTK_LABEL(message), TRUE);
  gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
  // Breaks inside a word where needed, so a long unbroken string cannot stretch the dialog.
  gtk_label_set_line_wrap_mode(GTK_LABEL(message), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_max_width_chars(GTK_LABEL(message), kMessageWidthChars);
  gtk_label_set_xalign(GTK_LABEL(message), 0);
  gtk_box_pack_start(GTK_BOX(content), message, FALSE, FALSE, 0);
  GtkWidget* focus = ok;
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), webkit_script_dialog_prompt_get_default_text(request));
    // Enter in the entry then answers with the default response, OK.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_start(GTK_BOX(content), entry, FALSE, FALSE, 0);
    // Stored without a reference: the dialog holds the entry as its child until the response
    // handler has read it.
    g_object_set_data(G_OBJECT(dialog), "entry", entry);
    focus = entry;
  }

  // Keeps the request alive after this handler returns, as the answer comes later.
  webkit_script_dialog_ref(request);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), request);
  gtk_widget_show_all(dialog);
  gtk_widget_grab_focus(focus);  // not the message, which would start all selected
  return TRUE;
}

void show_page_dialogs_as_own(WebKitWebView* view) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(show_page_dialog), nullptr);
}

}  // namespace tavix::gtk
