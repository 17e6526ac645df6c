/*
 * Answers HTTP requests by passing them to a PageServer over the current state of the front-end
 * directory. For each request, answer asks the LiveStore for an up-to-date store, turns the HTTP
 * address into one of the private origin, and copies the resulting status, headers and body into
 * the libsoup message. A directory that does not build gives a 500 with the reason, and the server
 * keeps running, so a later request can succeed.
 */
#include "devserver/dev_http_server.h"

#include <iostream>

#include "core/page_server.h"

namespace tavix::dev {
namespace {

// The page server speaks in URLs of the private origin; the HTTP path is carried over as the
// client sent it, percent-escapes and all.
std::string app_url(SoupServerMessage* message) {
  // The message keeps ownership of the URI, so it is not released here. A request for /a%20b?x=1
  // becomes kAppOrigin followed by /a%20b?x=1.
  GUri* uri = soup_server_message_get_uri(message);
  std::string url = std::string(kAppOrigin) + g_uri_get_path(uri);
  if (const char* query = g_uri_get_query(uri)) url += std::string("?") + query;
  return url;
}

}  // namespace

DevHttpServer::DevHttpServer(std::filesystem::path frontend)
    : store_(std::move(frontend)),
      config_(make_config()),
      server_(soup_server_new(nullptr, nullptr)) {
  // The null path makes this the handler for all paths. It holds a bare pointer to this object,
  // which therefore must stay at one address.
  soup_server_add_handler(server_, nullptr, answer, this, nullptr);
}

DevHttpServer::~DevHttpServer() {
  // Closes the listening sockets before the reference from the constructor is dropped. This also
  // runs when listen fails, as the object already exists by then.
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

Result<std::unique_ptr<DevHttpServer>> DevHttpServer::listen(std::filesystem::path frontend,
                                                             int port) {
  std::unique_ptr<DevHttpServer> server(new DevHttpServer(std::move(frontend)));
  GError* error = nullptr;
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
  const bool listening =
      soup_server_listen(server->server_, address, SoupServerListenOptions{}, &error);
  // Both references are dropped here, ahead of the check, so that success and failure release them
  // alike.
  g_object_unref(address);
  g_object_unref(loopback);
  if (!listening) {
    Error failure = Error::Setup(error->message);
    g_error_free(error);
    return failure;
  }
  return server;
}

int DevHttpServer::port() const {
  // From the listening socket itself: the server's own list of addresses leaks one each time.
  GSList* listeners = soup_server_get_listeners(server_);
  GSocketAddress* address =
      listeners ? g_socket_get_local_address(G_SOCKET(listeners->data), nullptr) : nullptr;
  // Frees only the list; the sockets in it still belong to the server. The address, in contrast,
  // is a new reference and is released below.
  g_slist_free(listeners);
  // The type check is false for a null address, so a server without a listener reports 0.
  const int port = G_IS_INET_SOCKET_ADDRESS(address)
                       ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(address))
                       : 0;
  if (address) g_object_unref(address);
  return port;
}

void DevHttpServer::answer(SoupServer*, SoupServerMessage* message, const char*, GHashTable*,
                           gpointer data) {
  auto& self = *static_cast<DevHttpServer*>(data);
  Result<const AssetStore*> store = self.store_.current();
  if (!store) {
    const std::string text = store.error().message() + "\n";
    soup_server_message_set_status(message, SOUP_STATUS_INTERNAL_SERVER_ERROR, nullptr);
    soup_server_message_set_response(message, "text/plain; charset=utf-8", SOUP_MEMORY_COPY,
                                     text.data(), text.size());
    std::cerr << "tavix-devserver: " << text;
    return;
  }

  // Made anew for each request, because the next call to current() may replace the bundle that
  // this store belongs to.
  PageServer server(*store.value(), self.config_.security, std::cerr);
  std::optional<Response> response = server.handle(app_url(message));
  if (!response) {
    soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  for (const Header& h : response->headers) {
    // Appending, unlike replacing, keeps several headers of the same name.
    soup_message_headers_append(headers, h.name.c_str(), h.value.c_str());
  }
  soup_server_message_set_status(message, static_cast<guint>(response->status), nullptr);
  // The body is copied because response is gone once this function returns.
  soup_server_message_set_response(message, response->content_type.c_str(), SOUP_MEMORY_COPY,
                                   response->body.data(), response->body.size());
}

Status serve_forever(const std::filesystem::path& frontend, int port) {
  Result<std::unique_ptr<DevHttpServer>> server = DevHttpServer::listen(frontend, port);
  if (!server) return server.error();
  std::cerr << "tavix-devserver: serving " << frontend.string() << " on http://127.0.0.1:"
            << server.value()->port() << "/\n";
  // The loop is not handed to anything that could quit it, so it runs until the process ends.
  GMainLoop* loop = g_main_loop_new(nullptr, false);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return OkStatus();
}

}  // namespace tavix::dev
