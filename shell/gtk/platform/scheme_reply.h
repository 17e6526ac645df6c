// The page server's answer written into a WebKit scheme reply: the status, "HTTP/1.1",
// content-type, content-length, then every header of the response, names in lower case; no
// answer at all becomes a 404 with no headers and no body.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "core/page_server.h"

namespace tavix::gtk {

void finish_scheme_request(WebKitURISchemeRequest* request, const std::optional<Response>& answer);

}  // namespace tavix::gtk
