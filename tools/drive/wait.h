// Blocking helpers over the GTK main loop for the tools and tests that drive a window from
// straight-line code: each turns the main loop until its condition holds or time runs out.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/result.h"

namespace tavix::gtk {

using std::chrono::milliseconds;

// Turns the main loop until `done()` holds; false when `timeout` passed first.
bool spin_until(const std::function<bool()>& done, milliseconds timeout);
// Turns the main loop for `duration`.
void spin_for(milliseconds duration);

// Loads `address` and waits for the load to finish; an error when it fails or times out.
Status load_and_wait(WebKitWebView* view, const std::string& address, milliseconds timeout);

// Runs a script (or an async function body) and waits for its value as JSON.
Result<std::string> run_script(WebKitWebView* view, const std::string& script,
                               milliseconds timeout);
Result<std::string> run_async_function(WebKitWebView* view, const std::string& body,
                                       milliseconds timeout);

}  // namespace tavix::gtk
