#include "gtk/startup/run_client.h"

#include <iostream>

namespace tavix::gtk {

int run_client(ClientOptions options, const std::function<void(Client& client)>& on_started) {
  Result<std::unique_ptr<Client>> client = Client::create(std::move(options));
  if (!client) fail_start_up(client.error(), std::cerr);
  if (on_started) on_started(*client.value());
  client.value()->run();
  return 0;
}

}  // namespace tavix::gtk
