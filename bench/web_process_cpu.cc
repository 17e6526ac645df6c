/*
 * Measures the CPU time of web processes below the calling process by reading /proc. One scan
 * collects parents, names and ticks, and a second pass keeps the matching descendants. The
 * nanosecond total takes its process ids from that scan and sums per-thread times; the percentage
 * scans before and after the work and compares.
 */
#include "web_process_cpu.h"

#include <dirent.h>
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/system_file.h"

namespace tavix::bench {

std::map<int, long> web_process_ticks() {
  std::map<int, int> parent_of;
  std::map<int, std::string> name_of;
  std::map<int, long> ticks_of;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    // A process that ends as it is read gives nothing.
    const std::string text =
        read_system_file("/proc/" + std::to_string(pid) + "/stat").value_or("");
    // The name may itself hold spaces and parentheses, so it ends at the last ')' and the fields
    // are split only after that.
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    name_of[pid] = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    int parent = 0;
    long user = 0, system = 0;
    fields >> skip >> parent;  // state, ppid
    // Nine fields lie between the parent id and the two times.
    for (int i = 0; i < 9; ++i) fields >> skip;
    fields >> user >> system;
    parent_of[pid] = parent;
    ticks_of[pid] = user + system;
  }
  if (proc) closedir(proc);

  std::map<int, long> web;
  for (const auto& [pid, name] : name_of) {
    // Linux cuts the name in stat to 15 characters, hence the shortened prefix.
    if (name.rfind("WebKitWebProces", 0) != 0) continue;
    // Needs the complete parent map, so it runs after the scan. A parent that was not recorded
    // reads as 0, which ends the walk as process 1 does.
    for (int up = parent_of[pid]; up > 1; up = parent_of[up]) {
      if (up == getpid()) {
        web[pid] = ticks_of[pid];
        break;
      }
    }
  }
  return web;
}

long long web_process_cpu_ns() {
  long long total = 0;
  for (const auto& [pid, ticks] : web_process_ticks()) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
      long long run_ns = 0;
      if (schedstat >> run_ns) total += run_ns;
    }
    if (dir) closedir(dir);
  }
  return total;
}

double web_process_cpu_percent(const std::function<void()>& during) {
  const std::map<int, long> before = web_process_ticks();
  const gint64 started_us = g_get_monotonic_time();
  during();
  const double seconds = static_cast<double>(g_get_monotonic_time() - started_us) / 1e6;
  long used = 0;
  for (const auto& [pid, ticks] : web_process_ticks()) {
    auto earlier = before.find(pid);
    // A process started during the run counts from zero; one that ended in it adds nothing.
    used += ticks - (earlier == before.end() ? 0 : earlier->second);
  }
  // 50 ticks at 100 per second over 2 seconds give 25 percent.
  return 100.0 * static_cast<double>(used) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

}  // namespace tavix::bench
