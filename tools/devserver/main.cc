// tavix-devserver [front-end dir]
// Serves the pages live on http://127.0.0.1:8899/ under the client's real policy, so an edited
// page shows on reload. Without an argument it serves ./frontend (start it from the project).
#include <iostream>

#include "core/config.h"
#include "devserver/dev_http_server.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: tavix-devserver [front-end dir]\n";
    return 2;
  }
  const std::filesystem::path frontend = argc == 2 ? argv[1] : "frontend";
  if (!std::filesystem::is_directory(frontend)) {
    std::cerr << "tavix-devserver: " << frontend.string() << " is not a directory\n";
    return 1;
  }
  const tavix::Status served =
      tavix::dev::serve_forever(frontend, tavix::make_config().build.dev_port);
  if (!served) {
    std::cerr << "tavix-devserver: " << served.error().message() << "\n";
    return 1;
  }
  return 0;
}
