/*
 * Wraps the WebKitGTK and GDK calls the GTK backend depends on in free functions that keep no
 * state between calls. Running script is asynchronous: evaluate_script and call_async_function
 * move the caller's callback into a heap-allocated ScriptCall, WebKit hands that back as user
 * data, and finish_call turns the outcome into JSON text or an error. The two X11 helpers at the
 * end ask the X server directly, and give a neutral answer on another display system or before the
 * window has a native window.
 */
#include "gtk/webkit_compat.h"

#include <gdk/gdkx.h>

#include "gtk/gobject_ptr.h"

namespace tavix::gtk {
namespace {

// WebKit's completion callback is a plain function pointer that can capture nothing, so the
// std::function travels as user data inside this struct.
struct ScriptCall {
  std::function<void(Result<std::string>)> done;
};

Result<std::string> to_json(JSCValue* value) {
  if (jsc_value_is_undefined(value)) return std::string("null");
  GCharPtr json(jsc_value_to_json(value, 0));
  if (!json.get()) return std::string("null");  // functions and symbols have no JSON form
  return std::string(json.get());
}

template <class Finish>
void finish_call(GObject* source, GAsyncResult* result, gpointer data, Finish finish) {
  // Takes back the object allocated by the function that started the call, so it is freed on the
  // error path too; done runs once on either path.
  std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
  GErrorPtr error;
  GObjectPtr<JSCValue> value(finish(WEBKIT_WEB_VIEW(source), result, error.out()));
  if (!value) {
    call->done(Error::Invalid(error.message()));
    return;
  }
  call->done(to_json(value.get()));
}

}  // namespace

// The caller owns the returned reference. The security manager belongs to the context and must not
// be released here.
WebKitWebContext* new_private_context(const char* scheme) {
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  return context;
}

void paint_without_gpu_compositing(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

bool enable_animation_frame_rates(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool enabled = false;
  // The list owns its features, so the match is enabled before the list is released. The search
  // stops at the first match; an engine without the feature runs to the end and yields false.
  for (gsize i = 0; i < webkit_feature_list_get_length(features) && !enabled; ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "WebAnimationsCustomFrameRate") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
      enabled = true;
    }
  }
  webkit_feature_list_unref(features);
  return enabled;
}

void add_document_start_script(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // The manager holds a reference of its own, so this drops only the one webkit_user_script_new
  // returned.
  webkit_user_script_unref(script);
}

void add_user_style_sheet(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserStyleSheet* sheet =
      webkit_user_style_sheet_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(manager, sheet);
  webkit_user_style_sheet_unref(sheet);
}

// The null world name selects the page's main world. The result is false when the name is already
// registered there.
bool register_reply_channel(WebKitUserContentManager* manager, const char* name) {
  return webkit_user_content_manager_register_script_message_handler_with_reply(manager, name,
                                                                                nullptr);
}

std::string reply_signal_name(const char* name) {
  // The part after "::" is the signal's detail, which limits a handler to one channel: "ipc" gives
  // "script-message-with-reply-received::ipc".
  return std::string("script-message-with-reply-received::") + name;
}

void evaluate_script(WebKitWebView* view, const std::string& script,
                     std::function<void(Result<std::string>)> done) {
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        finish_call(source, result, data, webkit_web_view_evaluate_javascript_finish);
      },
      new ScriptCall{std::move(done)});
}

void call_async_function(WebKitWebView* view, const std::string& body,
                         std::function<void(Result<std::string>)> done) {
  // The first null is the argument dictionary, so the body must carry its values in its own text.
  // A body of "return 1 + 1;" reaches done as "2".
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        finish_call(source, result, data, webkit_web_view_call_async_javascript_function_finish);
      },
      new ScriptCall{std::move(done)});
}

guint32 activation_time(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  // Waits for the server to answer through a property change, so the window must have
  // GDK_PROPERTY_CHANGE_MASK in its events or this hangs; AppWindow::build sets it.
  if (native && GDK_IS_X11_WINDOW(native)) return gdk_x11_get_server_time(native);
  return GDK_CURRENT_TIME;
}

bool enlarged_by_window_manager(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (!native || !GDK_IS_X11_WINDOW(native)) return false;
  GdkAtom type;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(native, gdk_atom_intern_static_string("_NET_WM_STATE"),
                        gdk_atom_intern_static_string("ATOM"), 0, 64, FALSE, &type, &format,
                        &length, &data)) {
    return false;
  }
  // Atoms come back as GdkAtoms.
  const auto* states = reinterpret_cast<const GdkAtom*>(data);
  // The length is in bytes, not atoms: with 8-byte GdkAtoms, 24 bytes are 3 states.
  const size_t count = static_cast<size_t>(length) / sizeof(GdkAtom);
  bool enlarged = false;
  for (size_t i = 0; i < count; ++i) {
    // One maximised axis is enough to count as enlarged. Interned atoms are unique per name, so
    // comparing them directly is sound.
    for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                             "_NET_WM_STATE_FULLSCREEN"}) {
      if (states[i] == gdk_atom_intern_static_string(name)) enlarged = true;
    }
  }
  g_free(data);
  return enlarged;
}

}  // namespace tavix::gtk
