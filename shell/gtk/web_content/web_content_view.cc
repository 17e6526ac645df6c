/*
 * Builds a web view and routes what its pages ask for. The content manager gets its scripts, style
 * sheets and channel before the view is made, so they are there for the first page; settings, the
 * rest feed and the handlers follow. Page messages go through on_message to the window's message
 * handler, and scheme requests through answer(). Once the view is destroyed view_ is null, and
 * code that uses it later must check.
 */
#include "gtk/web_content/web_content_view.h"

#include "app/page_bridge.h"
#include "app/page_protocol.h"
#include "app/shell_scripts.h"
#include "gtk/web_content/cpu_painting.h"
#include "gtk/web_content/gpu_compositing.h"
#include "gtk/web_content/motion_setting.h"
#include "gtk/web_content/page_channel.h"
#include "gtk/web_content/page_dialog.h"
#include "gtk/web_content/user_content.h"

namespace tavix::gtk {
namespace {

const std::string kChannel(kMessageChannel);

// Looks only at the types the drag offers, not at its data. A dragged link that offers
// text/uri-list counts as well.
bool carries_files(GdkDragContext* context) {
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    GCharPtr name(gdk_atom_name(GDK_POINTER_TO_ATOM(target->data)));
    if (g_strcmp0(name.get(), "text/uri-list") == 0) return true;
  }
  return false;
}

}  // namespace

WebContentView::WebContentView(WebKitWebContext* context, const WindowConfig& config,
                               WebContent content)
    : window_label_(config.label),
      content_(std::move(content)),
      content_manager_(webkit_user_content_manager_new()) {
  for (const std::string& source : content_.document_start_scripts) {
    add_document_start_script(content_manager_.get(), source);
  }
  // Kept in the shell's own world, where PageRestFeed later calls its rest function; the window's
  // scripts above run in the page's world.
  add_document_start_script(content_manager_.get(), endless_animations_script(),
                            kShellScriptWorld);
  add_style_sheets_anew_on_motion_setting(content_manager_.get(), content_.style_sheets);
  register_reply_channel(content_manager_.get(), kChannel.c_str());
  // Context and content manager can be set only at construction. The new view's reference is
  // floating, for the container it is put into to take over.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                       "user-content-manager", content_manager_.get(), nullptr));
  // Leaves rest_feed_ empty and nothing connected; web_view() then returns null.
  if (!view_) return;
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  if (!use_gpu_compositing(display_gl_renderer())) {
    paint_on_the_cpu(settings, content_manager_.get());
  }
  if (config.user_agent) webkit_settings_set_user_agent(settings, config.user_agent->c_str());
  rest_feed_ = std::make_unique<PageRestFeed>(view_);
  connect_handlers(config);
}

WebContentView::~WebContentView() {
  // Others can hold references to the content manager, so it may outlive this object and must not
  // keep calling it.
  g_signal_handlers_disconnect_by_data(content_manager_.get(), this);
  if (view_) g_signal_handlers_disconnect_by_data(view_, this);
}

void WebContentView::connect_handlers(const WindowConfig& config) {
  g_signal_connect(content_manager_.get(), reply_signal_name(kChannel.c_str()).c_str(),
                   G_CALLBACK(on_message), this);
  show_page_dialogs_as_own(view_);
  // on_drag_drop makes no use of its data, but passing `this` lets disconnecting by data find this
  // connection too.
  if (config.file_drop) g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drag_drop), this);
  g_signal_connect(view_, "destroy", G_CALLBACK(on_view_destroyed), this);
}

// Without a scheme handler there is no answer, which is not the same as a Response that reports an
// error.
std::optional<Response> WebContentView::answer(std::string_view url) const {
  if (!content_.scheme_handler) return std::nullopt;
  return content_.scheme_handler(url);
}

gboolean WebContentView::on_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<WebContentView*>(data);
  // The address is read as the message arrives. It is null when the view is gone or has loaded
  // nothing yet.
  const char* address = self->view_ ? webkit_web_view_get_uri(self->view_) : nullptr;
  answer_page_message(self->content_.message_handler, self->window_label_, address, value, reply);
  return TRUE;
}

gboolean WebContentView::on_drag_drop(GtkWidget*, GdkDragContext* context, gint, gint,
                                      guint time, gpointer) {
  // Dropped files belong to the shell, which has no use for them; the page stays as it is.
  if (!carries_files(context)) return FALSE;
  // The drop is reported as successful but with no deletion, so a source that offered a move keeps
  // its files.
  gtk_drag_finish(context, TRUE, FALSE, time);
  return TRUE;
}

void WebContentView::on_view_destroyed(GtkWidget* view, gpointer data) {
  auto* self = static_cast<WebContentView*>(data);
  // The view can go before this object does; clearing view_ keeps the destructor off it.
  g_signal_handlers_disconnect_by_data(view, self);
  self->view_ = nullptr;
}

}  // namespace tavix::gtk
