// Scripts run in a web view's main world, their completion values handed back as JSON.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "core/result.h"

namespace tavix::gtk {

// Runs `script` in the page's main world; `done` gets the completion value as JSON (undefined
// becomes "null"), or an error carrying the exception's text.
void evaluate_script(WebKitWebView* view, const std::string& script,
                     std::function<void(Result<std::string>)> done);
// Runs `body` as the body of an async function and waits for the promise it returns.
void call_async_function(WebKitWebView* view, const std::string& body,
                         std::function<void(Result<std::string>)> done);

}  // namespace tavix::gtk
