/*
 * Answers questions about processes from their text entries in /proc. read_stat() parses the stat
 * line for the functions that need a name, state or parent; descendants_of() indexes the processes
 * by parent in one pass, then walks that index. An entry that cannot be read becomes empty text,
 * which is treated as a process that is gone.
 */
#include "process_tree.h"

#include <dirent.h>

#include <cstdlib>
#include <map>

#include "app/system_file.h"

namespace tavix::test {
namespace {

struct Stat {
  std::string name;
  char state = 0;
  pid_t parent = 0;
};

std::optional<std::string> read_entry(pid_t pid, const char* entry) {
  return read_system_file("/proc/" + std::to_string(pid) + "/" + entry);
}

// /proc/<pid>/stat: "pid (name) state ppid …"; the name may hold spaces and parentheses.
// False for a process that is gone, even one that ends while it is read.
bool read_stat(pid_t pid, Stat* stat) {
  const std::string text = read_entry(pid, "stat").value_or("");
  // The last ')' ends the name, so "a) b" stays whole. In "7 (sh) S 1" it is at 5, the state at 7
  // and the parent's number starts at 9.
  const size_t open = text.find('('), close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 > text.size()) {
    return false;
  }
  stat->name = text.substr(open + 1, close - open - 1);
  stat->state = text[close + 2];
  stat->parent = static_cast<pid_t>(std::atol(text.c_str() + close + 4));
  return true;
}

}  // namespace

std::vector<pid_t> descendants_of(pid_t ancestor) {
  std::multimap<pid_t, pid_t> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    // atol() gives 0 for entries such as "self", which the test for a positive pid then skips.
    const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
    Stat stat;
    if (pid > 0 && read_stat(pid, &stat)) children.emplace(stat.parent, pid);
  }
  if (proc) closedir(proc);
  std::vector<pid_t> found;
  // The ancestor seeds the walk but is not itself in the result; a process is listed before its
  // own children.
  std::vector<pid_t> pending = {ancestor};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
      found.push_back(it->second);
      pending.push_back(it->second);
    }
  }
  return found;
}

std::string process_name(pid_t pid) {
  Stat stat;
  return read_stat(pid, &stat) ? stat.name : "";
}

std::optional<long> resident_kib(pid_t pid) {
  const std::string status = read_entry(pid, "status").value_or("");
  const size_t line = status.find("\nVmRSS:");
  if (line == std::string::npos) return std::nullopt;
  // Skips the seven characters of "\nVmRSS:"; atol() passes over the blanks and stops at the unit.
  return std::atol(status.c_str() + line + 7);
}

bool has_ended(pid_t pid) {
  Stat stat;
  return !read_stat(pid, &stat) || stat.state == 'Z' || stat.state == 'X';
}

}  // namespace tavix::test
