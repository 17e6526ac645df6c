/*
 * Turns the page server's answer into a WebKit response, body first, then status and headers, and
 * finishes the request with it before returning.
 */
#include "gtk/platform/scheme_reply.h"

#include <string>

#include "core/ascii.h"
#include "gtk/gobject_ptr.h"

namespace tavix::gtk {
namespace {

// The bytes are a copy of `body`, and the stream holds its own reference to them, so WebKit can go
// on reading after the answer is gone. The caller owns the stream.
GInputStream* body_stream(const std::string& body) {
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

}  // namespace

void finish_scheme_request(WebKitURISchemeRequest* request,
                           const std::optional<Response>& answer) {
  static const std::string kEmpty;
  // Both choices are lasting strings, so the reference binds without copying the body.
  const std::string& body = answer ? answer->body : kEmpty;
  GObjectPtr<GInputStream> stream(body_stream(body));
  GObjectPtr<WebKitURISchemeResponse> reply(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));

  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (answer) {
    webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(answer->status),
                                          nullptr);
    webkit_uri_scheme_response_set_content_type(reply.get(), answer->content_type.c_str());
    soup_message_headers_append(headers, "content-type", answer->content_type.c_str());
    soup_message_headers_append(headers, "content-length", std::to_string(body.size()).c_str());
    for (const Header& header : answer->headers) {
      // Appending keeps repeated names: a header listed twice in the answer is sent twice.
      soup_message_headers_append(headers, ascii_lower(header.name).c_str(), header.value.c_str());
    }
  } else {
    webkit_uri_scheme_response_set_status(reply.get(), 404, nullptr);
  }
  // Must come after the last append, since `headers` is no longer this function's to use.
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

}  // namespace tavix::gtk
