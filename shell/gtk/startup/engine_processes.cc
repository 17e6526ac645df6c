#include "gtk/startup/engine_processes.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/system_file.h"

namespace tavix::gtk {
namespace {

// 0 for a process that is gone, even one that ends while it is read.
pid_t parent_of(const std::string& pid) {
  const std::string stat = read_system_file("/proc/" + pid + "/stat").value_or("");
  // "pid (name) state ppid …": the name may hold anything, the state comes after its last ')'.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 4 > stat.size()) return 0;
  return static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
}

// The engine's helpers are its own programs, WebKitWebProcess, WebKitNetworkProcess and
// WebKitGPUProcess; whatever else the client started (a program an outside address was handed
// to) is the user's and lives on.
bool is_engine_helper(const std::string& pid) {
  char target[4096];
  const ssize_t length =
      readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof target - 1);
  if (length <= 0) return false;
  std::string path(target, static_cast<size_t>(length));
  if (path.ends_with(" (deleted)")) path.resize(path.size() - 10);  // replaced by an upgrade
  const std::string name = path.substr(path.rfind('/') + 1);
  return name.starts_with("WebKit") && name.ends_with("Process");
}

}  // namespace

void end_engine_processes() {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  const pid_t self = getpid();
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (parent_of(pid) == self && is_engine_helper(pid)) {
      kill(static_cast<pid_t>(std::atol(pid.c_str())), SIGKILL);
    }
  }
  closedir(proc);
}

}  // namespace tavix::gtk
