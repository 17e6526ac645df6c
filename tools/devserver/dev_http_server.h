// Serves a live front-end directory over HTTP on loopback, through the client's page server,
// with the headers the page server gives the client.
#pragma once

#include <libsoup/soup.h>

#include <filesystem>
#include <memory>

#include "core/config.h"
#include "core/result.h"
#include "devserver/live_store.h"

namespace tavix::dev {

class DevHttpServer {
 public:
  // Listens on 127.0.0.1:`port` (0: any free port) and answers on the thread's default main
  // context while it turns; fails when the port cannot be bound.
  static Result<std::unique_ptr<DevHttpServer>> listen(std::filesystem::path frontend, int port);
  ~DevHttpServer();
  DevHttpServer(const DevHttpServer&) = delete;
  DevHttpServer& operator=(const DevHttpServer&) = delete;

  // The port it listens on.
  int port() const;

 private:
  explicit DevHttpServer(std::filesystem::path frontend);
  static void answer(SoupServer*, SoupServerMessage* message, const char*, GHashTable*,
                     gpointer self);

  LiveStore store_;
  const Config config_;
  SoupServer* server_;
};

// Listens, then runs until the process is stopped; fails when the port cannot be bound.
Status serve_forever(const std::filesystem::path& frontend, int port);

}  // namespace tavix::dev
