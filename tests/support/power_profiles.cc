/*
 * Runs a mock power-profiles service on a bus given by its address and switches the active profile
 * through D-Bus property calls. start() connects first, then starts the service, then polls
 * answers() over that same connection, which set_profile() uses later. start_power_saver_bus()
 * puts a fresh bus daemon underneath and hands out both with the bare address.
 */
#include "power_profiles.h"

#include "polling.h"

namespace tavix::test {
namespace {

constexpr const char* kName = "net.hadess.PowerProfiles";
constexpr const char* kPath = "/net/hadess/PowerProfiles";

}  // namespace

Result<std::unique_ptr<PowerProfiles>> PowerProfiles::start(const std::string& bus_address,
                                                            const std::string& profile) {
  std::unique_ptr<PowerProfiles> profiles(new PowerProfiles);
  GError* error = nullptr;
  // A message bus needs both flags: the client side of the authentication, and the Hello call that
  // gives the connection its name on the bus.
  profiles->bus_ = g_dbus_connection_new_for_address_sync(
      bus_address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!profiles->bus_) {
    std::string message = error->message;
    g_error_free(error);
    return Error::Setup("no bus at " + bus_address + ": " + message);
  }
  // The inherited entry goes first, so that the child sees one value for the variable; with
  // --system it looks for its bus there.
  std::vector<std::string> environment = environment_without({"DBUS_SYSTEM_BUS_ADDRESS"});
  environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + bus_address);
  // Debian's Python, where python3-dbusmock is installed, whatever python3 the PATH finds.
  auto started = ChildProcess::start(
      {"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "power_profiles_daemon",
       "--parameters", "{\"ActiveProfile\": \"" + profile + "\"}"},
      environment);
  if (!started) return started.error();
  profiles->service_ = std::move(started).value();
  if (!poll_until([&] { return profiles->answers(); }, std::chrono::seconds(20))) {
    return Error::Setup("the power-profiles stand-in never answered (python3-dbusmock): " +
                        profiles->service_->standard_error());
  }
  return profiles;
}

// The connection is released in the body, before service_ is destroyed; it is null when connecting
// failed.
PowerProfiles::~PowerProfiles() {
  if (bus_) g_object_unref(bus_);
}

bool PowerProfiles::answers() {
  // Without NO_AUTO_START the bus might start an installed service of that name instead. An error
  // just means "not yet", so it is dropped; one try waits at most a second.
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, kName, kPath, "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", kName, "ActiveProfile"), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
      1000, nullptr, nullptr);
  if (reply) g_variant_unref(reply);
  return reply != nullptr;
}

Status PowerProfiles::set_profile(const std::string& profile) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, kName, kPath, "org.freedesktop.DBus.Properties", "Set",
      g_variant_new("(ssv)", kName, "ActiveProfile", g_variant_new_string(profile.c_str())),
      nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (!reply) {
    std::string message = error->message;
    g_error_free(error);
    return Error::Setup("the stand-in took no profile: " + message);
  }
  g_variant_unref(reply);
  return OkStatus();
}

Result<PowerSaverBus> start_power_saver_bus() {
  PowerSaverBus saver;
  auto bus = SessionBus::start();
  if (!bus) return bus.error();
  saver.bus = std::move(bus).value();
  const std::string entry = saver.bus->environment_entry();
  // Cuts at the first '=' alone: "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/b/bus" leaves
  // "unix:path=/tmp/b/bus".
  saver.address = entry.substr(entry.find('=') + 1);
  // If this fails, the local `saver` takes the bus down with it on return.
  auto profiles = PowerProfiles::start(saver.address, "power-saver");
  if (!profiles) return profiles.error();
  saver.profiles = std::move(profiles).value();
  return saver;
}

}  // namespace tavix::test
