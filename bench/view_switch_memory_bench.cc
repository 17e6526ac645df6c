// The web process's memory over a day's console view switches, in the client as main() builds
// it (maximised on a private 1920×1080 X server).
//
//   tavix_view_switch_memory_bench [--switches N] [--at N,N,...] [--kinds] [--script JS]
//
// Opens the console and switches to its views in the console's order, round and round, N times
// (default 10,000), by clicking their items in the side bar. Every switch is painted: the next
// click comes two animation frames after the last, as a user's would come no sooner. At each
// count of --at (default 500, 2,000, 5,000 and 10,000) the page is let settle for a second, and
// the web processes' memory is read from /proc: resident size (RSS), proportional size (PSS,
// shared pages divided among their users) and private memory; each later line also gives its
// growth over the first.
// --kinds adds the private memory by kind of mapping (the malloc heap, anonymous mappings, shared
// memory, files), to see where a growth goes; --script runs a script in the console once it has
// loaded, to try what a change to the page would do (for instance a go() that replaces the
// history entry instead of adding one), and prints its value.
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "drive/wait.h"
#include "gtk/platform/gtk_platform.h"
#include "gtk/startup/client.h"
#include "virtual_display.h"
#include "web_process_cpu.h"

namespace {

using namespace tavix;
using gtk::milliseconds;

// Switches made in one call into the page; small enough for its script to return well within
// the timeout on a busy machine.
constexpr int kSwitchesPerCall = 50;
constexpr milliseconds kScriptTimeout(120000);

struct Options {
  int switches = 10000;
  std::vector<int> at = {500, 2000, 5000, 10000};
  bool kinds = false;
  std::string script;
};

// Kilobytes of a web process, from its smaps.
struct Memory {
  long rss = 0, pss = 0, private_kb = 0;
  std::map<std::string, long> private_by_kind;

  Memory& operator+=(const Memory& other) {
    rss += other.rss;
    pss += other.pss;
    private_kb += other.private_kb;
    for (const auto& [kind, kb] : other.private_by_kind) private_by_kind[kind] += kb;
    return *this;
  }
};

// What a mapping's name says of its pages.
std::string kind_of(const std::string& name) {
  if (name.empty()) return "anonymous";
  if (name == "[heap]") return "heap";
  if (name.starts_with("/memfd:") || name.starts_with("/dev/shm") ||
      name.find("(deleted)") != std::string::npos) {
    return "shared memory";
  }
  if (name.starts_with("[")) return "other";
  return "files";
}

Memory memory_of(int pid) {
  Memory memory;
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, kind = "other";
  while (std::getline(smaps, line)) {
    const size_t colon = line.find(':');
    // A mapping's first line: "start-end perms offset dev inode [name]".
    if (colon == std::string::npos || line.find('-') < colon) {
      std::istringstream fields(line);
      std::string skip, name;
      for (int i = 0; i < 5; ++i) fields >> skip;
      std::getline(fields >> std::ws, name);
      kind = kind_of(name);
      continue;
    }
    const std::string key = line.substr(0, colon);
    const long kb = std::atol(line.c_str() + colon + 1);
    if (key == "Rss") memory.rss += kb;
    if (key == "Pss") memory.pss += kb;
    if (key == "Private_Clean" || key == "Private_Dirty") {
      memory.private_kb += kb;
      memory.private_by_kind[kind] += kb;
    }
  }
  return memory;
}

// The number of views the console's side bar offers.
int view_count(WebKitWebView* view) {
  Result<std::string> count =
      gtk::run_script(view, "document.querySelectorAll('.nav-i').length", kScriptTimeout);
  return count ? std::atoi(count.value().c_str()) : 0;
}

// Switches `count` times from the `done`-th switch on, clicking the side bar's items in their
// order, each switch painted before the next.
bool switch_views(WebKitWebView* view, int done, int count) {
  const std::string body =
      "const items = document.querySelectorAll('.nav-i');"
      "const frame = () => new Promise(r => requestAnimationFrame(r));"
      "for (let i = " + std::to_string(done) + "; i < " + std::to_string(done + count) +
      "; ++i) { items[i % items.length].click(); await frame(); await frame(); }"
      "return true;";
  return gtk::run_async_function(view, body, kScriptTimeout).ok();
}

double mb(long kb) { return static_cast<double>(kb) / 1024; }

void print(int switches, const Memory& now, const Memory* first, bool kinds) {
  std::printf("  %6d  %8.1f %8.1f %8.1f", switches, mb(now.rss), mb(now.pss),
              mb(now.private_kb));
  if (first) {
    std::printf("   %+6.1f %% %+6.1f %% %+6.1f %%",
                100.0 * static_cast<double>(now.rss - first->rss) / static_cast<double>(first->rss),
                100.0 * static_cast<double>(now.pss - first->pss) / static_cast<double>(first->pss),
                100.0 * static_cast<double>(now.private_kb - first->private_kb) /
                    static_cast<double>(first->private_kb));
  }
  std::printf("\n");
  if (kinds) {
    for (const auto& [kind, kb] : now.private_by_kind) {
      std::printf("          %-14s %8.1f MB private\n", kind.c_str(), mb(kb));
    }
  }
  std::fflush(stdout);
}

// Switches the console's views in the main window and prints the memory at each mark.
Result<int> measure(gtk::AppWindow* window, const Options& options) {
  gtk::spin_until([&] { return window->is_maximized(); }, milliseconds(10000));
  WebKitWebView* view = window->web_view();
  const std::string address = std::string(kAppOrigin) + "/client/dashboard.html";
  if (Status loaded = gtk::load_and_wait(view, address, milliseconds(30000)); !loaded) {
    return loaded.error();
  }
  if (!options.script.empty()) {
    Result<std::string> value = gtk::run_script(view, options.script, kScriptTimeout);
    std::printf("script: %s\n",
                value ? value.value().c_str() : value.error().message().c_str());
  }
  if (view_count(view) == 0) return Error::Window("the console shows no views");

  std::printf("web processes' memory over console view switches, MB (growth over the "
              "first line)\n  %6s  %8s %8s %8s\n",
              "after", "RSS", "PSS", "private");
  std::optional<Memory> first;
  int done = 0;
  for (int mark : options.at) {
    while (done < mark) {
      const int count = std::min(kSwitchesPerCall, mark - done);
      if (!switch_views(view, done, count)) {
        return Error::Window("the page stopped switching after " + std::to_string(done));
      }
      done += count;
    }
    gtk::spin_for(milliseconds(1000));
    Memory now;
    for (const auto& [pid, ticks] : bench::web_process_ticks()) now += memory_of(pid);
    print(done, now, first ? &*first : nullptr, options.kinds);
    if (options.kinds) {
      Result<std::string> entries = gtk::run_script(view, "history.length", kScriptTimeout);
      std::printf("          history entries %s\n", entries ? entries.value().c_str() : "?");
    }
    if (!first) first = now;
  }
  return 0;
}

int run(const Options& options) {
  Result<std::unique_ptr<gtk::Client>> client = gtk::Client::create();
  if (!client) {
    std::cerr << client.error().message() << "\n";
    return 1;
  }
  Result<int> status = measure(client.value()->main_window(), options);
  if (!status) {
    std::cerr << status.error().message() << "\n";
    return 1;
  }
  return status.value();
}

std::vector<int> counts(const char* text) {
  std::vector<int> out;
  std::istringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    if (const int count = std::atoi(item.c_str()); count > 0) out.push_back(count);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool at_given = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--switches") == 0 && i + 1 < argc) {
      options.switches = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc) {
      options.at = counts(argv[++i]);
      at_given = true;
    } else if (std::strcmp(argv[i], "--kinds") == 0) {
      options.kinds = true;
    } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
      options.script = argv[++i];
    } else {
      std::cerr << "usage: tavix_view_switch_memory_bench [--switches N] [--at N,N,...] "
                   "[--kinds] [--script JS]\n";
      return 2;
    }
  }
  // Without --at, the marks are scaled to the number of switches asked for.
  if (!at_given && options.switches != 10000) {
    for (int& mark : options.at) mark = std::max(1, mark * options.switches / 10000);
  }
  std::erase_if(options.at, [&](int mark) { return mark > options.switches; });
  if (options.at.empty() || options.at.back() != options.switches) {
    options.at.push_back(options.switches);
  }
  Result<std::unique_ptr<test::VirtualDisplay>> display = test::VirtualDisplay::start({1920, 1080});
  if (!display) {
    std::cerr << display.error().message() << "\n";
    return 1;
  }
  return run(options);
}
