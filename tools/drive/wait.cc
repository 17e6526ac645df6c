/*
 * Makes asynchronous web view work look synchronous by turning the default main context until a
 * condition holds. The waits with a condition rest on spin_until: callbacks dispatched by the loop
 * set a flag or store a value, and the condition reads it. Other events are dispatched during a
 * wait too, so unrelated handlers may run before these functions return.
 */
#include "drive/wait.h"

#include <memory>
#include <optional>

#include "drive/script_calls.h"

namespace tavix::gtk {
namespace {

struct LoadWatch {
  bool started = false;
  bool finished = false;
  std::optional<std::string> failure;
};

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* watch = static_cast<LoadWatch*>(data);
  // A load cancelled by this one finishes too, before this one starts.
  if (event == WEBKIT_LOAD_STARTED) watch->started = true;
  if (event == WEBKIT_LOAD_FINISHED && watch->started) watch->finished = true;
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                        gpointer data) {
  auto* watch = static_cast<LoadWatch*>(data);
  // A cancelled load is not recorded as a failure, nor is one that fails before the watched load
  // has started.
  if (watch->started && !g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
    watch->failure = std::string(uri ? uri : "") + ": " + error->message;
  }
  // FALSE lets WebKit go on with its own handling of the failure.
  return FALSE;
}

using Runner = void (*)(WebKitWebView*, const std::string&,
                        std::function<void(Result<std::string>)>);

Result<std::string> run_and_wait(Runner runner, WebKitWebView* view, const std::string& code,
                                 milliseconds timeout) {
  // Shared with the callback, because after a timeout the script may still finish and write its
  // result when this function has already returned.
  auto outcome = std::make_shared<std::optional<Result<std::string>>>();
  runner(view, code, [outcome](Result<std::string> value) { *outcome = std::move(value); });
  if (!spin_until([&] { return outcome->has_value(); }, timeout)) {
    return Error::Invalid("script timed out: " + code);
  }
  return std::move(**outcome);
}

}  // namespace

bool spin_until(const std::function<bool()>& done, milliseconds timeout) {
  // The monotonic clock counts microseconds: 250 ms adds 250000.
  gint64 deadline = g_get_monotonic_time() + timeout.count() * 1000;
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    // The iteration does not block, so the deadline is checked even when no events arrive; the 1
    // ms sleep keeps an idle wait from using a full core.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void spin_for(milliseconds duration) {
  spin_until([] { return false; }, duration);
}

Status load_and_wait(WebKitWebView* view, const std::string& address, milliseconds timeout) {
  // A load still under way would finish in the middle of this one.
  if (!spin_until([&] { return !webkit_web_view_is_loading(view); }, timeout)) {
    return Error::Invalid("an earlier load never finished");
  }
  LoadWatch watch;
  gulong changed = g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &watch);
  gulong failed = g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), &watch);
  webkit_web_view_load_uri(view, address.c_str());
  bool done = spin_until([&] { return watch.finished; }, timeout);
  // The handlers point at watch on this stack frame, so they must be gone before the function
  // returns, whatever the outcome.
  g_signal_handler_disconnect(view, changed);
  g_signal_handler_disconnect(view, failed);
  // Tested before done, because WebKit also reports a failed load as finished.
  if (watch.failure) return Error::Invalid("load failed: " + *watch.failure);
  if (!done) return Error::Invalid("load timed out: " + address);
  return OkStatus();
}

Result<std::string> run_script(WebKitWebView* view, const std::string& script,
                               milliseconds timeout) {
  return run_and_wait(evaluate_script, view, script, timeout);
}

Result<std::string> run_async_function(WebKitWebView* view, const std::string& body,
                                       milliseconds timeout) {
  return run_and_wait(call_async_function, view, body, timeout);
}

}  // namespace tavix::gtk
