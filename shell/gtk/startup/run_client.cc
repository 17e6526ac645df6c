#include "gtk/startup/run_client.h"

#include <iostream>

#include "core/identity.h"
#include "gtk/startup/session_instance.h"

namespace tavix::gtk {

int run_client(ClientOptions options, const std::function<void(Client& client)>& on_started) {
  std::unique_ptr<SessionInstance> instance = SessionInstance::claim(identity::kBundleIdentifier);
  if (instance->forwarded()) return 0;
  Result<std::unique_ptr<Client>> client = Client::create(std::move(options));
  if (!client) fail_start_up(client.error(), std::cerr);
  instance->present_on_request(client.value()->platform());
  if (on_started) on_started(*client.value());
  client.value()->run();
  instance.reset();  // the next start is a client of its own, while this one still tears down
  return 0;
}

}  // namespace tavix::gtk
