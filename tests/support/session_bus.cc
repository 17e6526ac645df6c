/*
 * Runs dbus-daemon on a Unix socket in a temporary folder and reports it ready once a connection
 * succeeds. start() and environment_entry() each build the socket's path from the folder, so they
 * must agree on the file name "bus". As the daemon is declared after the folder, it is destroyed
 * before the folder is removed.
 */
#include "session_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "polling.h"

namespace tavix::test {
namespace {

// An empty result means that no folder of PATH holds the program. An empty element of PATH gives a
// relative path, so it stands for the current folder.
std::filesystem::path in_path(const std::string& program) {
  std::istringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The socket's file appears when the daemon binds it, before it listens, so finding the file would
// not be enough: a connection has to succeed.
bool takes_connections(const std::filesystem::path& socket_path) {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  const bool connected =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

}  // namespace

Result<std::unique_ptr<SessionBus>> SessionBus::start(const std::vector<std::string>& session) {
  std::unique_ptr<SessionBus> bus(new SessionBus);
  if (bus->folder_.path().empty()) return Error::Setup("cannot make a folder for the bus");
  const std::filesystem::path daemon = in_path("dbus-daemon");
  if (daemon.empty()) return Error::Setup("no dbus-daemon (package dbus)");
  const std::filesystem::path socket_path = bus->folder_.path() / "bus";
  std::vector<std::string_view> replaced;
  // "HOME=/x" gives "HOME". The names are views into `session`, which outlives their use here.
  for (const std::string& entry : session) {
    replaced.push_back(std::string_view(entry).substr(0, entry.find('=')));
  }
  std::vector<std::string> environment = environment_without(replaced);
  environment.insert(environment.end(), session.begin(), session.end());
  // With --nofork the daemon stays the process started here; were it to fork, daemon_ would hold a
  // parent that has already left.
  auto started = ChildProcess::start({daemon.string(), "--session", "--nofork", "--nopidfile",
                                      "--address=unix:path=" + socket_path.string()},
                                     environment);
  if (!started) return started.error();
  bus->daemon_ = std::move(started).value();
  if (!poll_until([&] { return takes_connections(socket_path); }, std::chrono::seconds(20))) {
    return Error::Setup("the bus daemon never listened; it wrote: " +
                        bus->daemon_->standard_error());
  }
  return bus;
}

std::string SessionBus::environment_entry() const {
  return "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_.path() / "bus").string();
}

}  // namespace tavix::test
