/*
 * Assembles the client in order of dependency, each part needing the one before, and returns the
 * first error met instead of a half-built client.
 */
#include "gtk/startup/client.h"

#include <iostream>

#include "core/memory_reuse.h"
#include "gtk/startup/application_identity.h"

namespace tavix::gtk {

Result<std::unique_ptr<Client>> Client::create(ClientOptions options) {
  reuse_freed_memory();
  Config config = make_config();
  // The identity reads config here because the application takes it over by move further down.
  identify_application(config.package, config.packaging.bundle_identifier);
  Result<std::unique_ptr<GtkPlatform>> platform = GtkPlatform::create(std::move(options.opener));
  if (!platform) return platform.error();

  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Client> client(new Client);
  client->platform_ = std::move(platform).value();
  std::vector<std::string> scripts;
  if (!options.document_start_script.empty()) {
    scripts.push_back(std::move(options.document_start_script));
  }
  client->application_ = std::make_unique<Application>(
      *client->platform_, std::move(config), options.assets ? *options.assets : builtin_assets(),
      options.log ? *options.log : std::cerr, std::move(scripts));
  if (options.start) {
    // Returning the error destroys client, which takes the application down before the platform.
    if (Status started = client->application_->start(); !started) return started.error();
  }
  return client;
}

Client::~Client() {
  application_.reset();
  platform_.reset();
}

AppWindow* Client::main_window() const { return platform_->window(kMainWindowLabel); }

}  // namespace tavix::gtk
