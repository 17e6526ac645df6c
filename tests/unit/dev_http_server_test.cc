// The development server answers over HTTP exactly as the page server answers the client:
// status, content type, every header and the body, but for the nonces each response draws.
#include "devserver/dev_http_server.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "assetc/asset_bundle.h"
#include "core/page_server.h"

namespace tavix::dev {
namespace {

struct HttpReply {
  guint status = 0;
  SoupMessageHeaders* headers = nullptr;
  std::string body;
};

// A GET on the loopback server, turning the default main context (where it answers) meanwhile.
// A request the server leaves unanswered fails after kTimeoutSeconds, so the wait always ends.
class HttpClient {
 public:
  static constexpr guint kTimeoutSeconds = 10;

  HttpClient() : session_(soup_session_new_with_options("timeout", kTimeoutSeconds, nullptr)) {}
  ~HttpClient() {
    if (message_) g_object_unref(message_);
    g_object_unref(session_);
  }

  HttpReply get(int port, const std::string& path) {
    if (message_) g_object_unref(message_);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + path;
    message_ = soup_message_new("GET", url.c_str());
    GBytes* body = nullptr;
    GError* error = nullptr;
    bool done = false;
    struct Wait {
      GBytes** body;
      GError** error;
      bool* done;
    } wait{&body, &error, &done};
    soup_session_send_and_read_async(
        session_, message_, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* session, GAsyncResult* result, gpointer data) {
          auto* w = static_cast<Wait*>(data);
          *w->body = soup_session_send_and_read_finish(SOUP_SESSION(session), result, w->error);
          *w->done = true;
        },
        &wait);
    while (!done) g_main_context_iteration(nullptr, TRUE);
    if (error) {
      ADD_FAILURE() << url << ": " << error->message;
      g_error_free(error);
    }
    HttpReply reply{soup_message_get_status(message_),
                    soup_message_get_response_headers(message_), ""};
    if (body) {
      gsize size = 0;
      const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
      reply.body.assign(data ? data : "", size);
      g_bytes_unref(body);
    }
    return reply;
  }

 private:
  SoupSession* session_;
  SoupMessage* message_ = nullptr;
};

// Each response draws its own nonces; everything else must match.
std::string without_nonces(const std::string& text) {
  static const std::regex nonce(R"((nonce[-=]"?)[A-Za-z0-9+/=_-]+)");
  return std::regex_replace(text, nonce, "$1…");
}

TEST(DevHttpServerTest, AnswersWithThePageServersStatusHeadersAndBody) {
  auto server = DevHttpServer::listen(TAVIX_PAGE_FIXTURES, 0);
  ASSERT_TRUE(server) << server.error().message();
  auto bundle = build::AssetBundle::from_directory(TAVIX_PAGE_FIXTURES);
  ASSERT_TRUE(bundle);
  std::ostringstream log;
  const Config config = make_config();
  PageServer page_server(bundle.value()->store(), config.security, log);
  HttpClient client;

  // A page with style blocks, its ".html" fallback, a style sheet, the landing fallback.
  for (const char* path : {"/policy.html", "/policy", "/fixture.css", "/"}) {
    SCOPED_TRACE(path);
    std::optional<Response> expected = page_server.handle(std::string(kAppOrigin) + path);
    ASSERT_TRUE(expected);
    const HttpReply reply = client.get(server.value()->port(), path);
    EXPECT_EQ(reply.status, static_cast<guint>(expected->status));
    const char* type = soup_message_headers_get_one(reply.headers, "Content-Type");
    EXPECT_EQ(type ? type : "", expected->content_type);
    ASSERT_FALSE(expected->headers.empty());
    for (const Header& header : expected->headers) {
      const char* value = soup_message_headers_get_one(reply.headers, header.name.c_str());
      EXPECT_EQ(without_nonces(value ? value : "<none>"), without_nonces(header.value))
          << header.name;
    }
    EXPECT_EQ(without_nonces(reply.body), without_nonces(expected->body));
  }
}

}  // namespace
}  // namespace tavix::dev
