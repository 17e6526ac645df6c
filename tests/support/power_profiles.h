// A stand-in for the desktop's power-profiles service (python3-dbusmock's template), on a bus
// of the caller's, for the tests and benchmarks of the power saver. It ends with its owner.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

#include "child_process.h"
#include "core/result.h"
#include "session_bus.h"

namespace tavix::test {

class PowerProfiles {
 public:
  // Starts the service on the bus at `bus_address` in `profile` ("balanced", "power-saver"…)
  // and waits until it answers there.
  static Result<std::unique_ptr<PowerProfiles>> start(const std::string& bus_address,
                                                      const std::string& profile);
  ~PowerProfiles();
  PowerProfiles(const PowerProfiles&) = delete;
  PowerProfiles& operator=(const PowerProfiles&) = delete;

  // Switches the active profile, as the desktop's power settings do.
  Status set_profile(const std::string& profile);

 private:
  PowerProfiles() = default;
  bool answers();

  std::unique_ptr<ChildProcess> service_;
  GDBusConnection* bus_ = nullptr;
};

// A private system bus with the service on it in power saver, for a client started with
// DBUS_SYSTEM_BUS_ADDRESS set to `address`.
struct PowerSaverBus {
  std::unique_ptr<SessionBus> bus;
  std::unique_ptr<PowerProfiles> profiles;
  std::string address;
};
Result<PowerSaverBus> start_power_saver_bus();

}  // namespace tavix::test
