// A session bus of a test's own: a bus daemon listening in a private folder, for clients that
// find one another through it. It ends with its owner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/result.h"
#include "temp_folder.h"

namespace tavix::test {

class SessionBus {
 public:
  // Starts the daemon and waits until it takes connections. The services it starts get this
  // process's environment, with the "NAME=value" entries of `session` in place of its own.
  static Result<std::unique_ptr<SessionBus>> start(const std::vector<std::string>& session = {});

  // The entry that points a program at this bus: "DBUS_SESSION_BUS_ADDRESS=unix:path=…".
  std::string environment_entry() const;

 private:
  SessionBus() : folder_("tavix-bus") {}

  TempFolder folder_;
  std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace tavix::test
