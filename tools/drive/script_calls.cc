/*
 * Starts scripts asynchronously and reports each result through a callback. Both entry points move
 * the callback into a heap-allocated ScriptCall, which passes through WebKit as plain user data,
 * and share finish_call, which takes it back and converts the result. The callback runs from the
 * main loop, so a caller that waits must keep that loop turning.
 */
#include "drive/script_calls.h"

#include <memory>

#include "gtk/gobject_ptr.h"

namespace tavix::gtk {
namespace {

struct ScriptCall {
  std::function<void(Result<std::string>)> done;
};

Result<std::string> to_json(JSCValue* value) {
  // Checked first because undefined has no JSON form.
  if (jsc_value_is_undefined(value)) return std::string("null");
  GCharPtr json(jsc_value_to_json(value, 0));
  if (!json.get()) return std::string("null");  // functions and symbols have no JSON form
  return std::string(json.get());
}

template <class Finish>
void finish_call(GObject* source, GAsyncResult* result, gpointer data, Finish finish) {
  // Takes back ownership of the ScriptCall, so it is freed on both the error path and the success
  // path.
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

void evaluate_script(WebKitWebView* view, const std::string& script,
                     std::function<void(Result<std::string>)> done) {
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // This lambda captures nothing, as it must convert to a C function pointer; the callback
        // arrives through data instead.
        finish_call(source, result, data, webkit_web_view_evaluate_javascript_finish);
      },
      new ScriptCall{std::move(done)});
}

void call_async_function(WebKitWebView* view, const std::string& body,
                         std::function<void(Result<std::string>)> done) {
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        finish_call(source, result, data, webkit_web_view_call_async_javascript_function_finish);
      },
      new ScriptCall{std::move(done)});
}

}  // namespace tavix::gtk
