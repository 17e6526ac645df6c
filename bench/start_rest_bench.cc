// Start-up and rest of the client against a bare WebKitGTK window, under one private X server.
//
//   tavix_start_bench [--rounds N] [--inactive | --power-saver]
//
// Each round starts, one process after another in an order that turns each round:
//   client   the client as main() runs it, on the landing page;
//   console  the same, moving on to the console's workbench once the landing page has loaded;
//   bare     a bare window: an ephemeral web context, a tiny page from a custom scheme;
//   same     the same bare window showing the landing page's own stored bytes (and its style
//            sheet), without the page server and its policy;
//   same-cpu `same`, painting on the CPU without compositing, as the client does where the
//            display offers no hardware GL.
// Every process is timed from the moment it is started: "load" is when its first page reports
// "load finished"; "rest" is the CPU its web processes use from 16 to 26 s after the start, in
// percent of one core: the engine goes on working for some seconds after a load, which is not
// rest, and ten seconds hold one of its looks at the page's memory (see gtk_platform.cc);
// "rss" is the peak resident size of the process itself.
// The summary gives medians and, for load and rss, the client's ratio to the bare window; for
// load also to the bare window showing the same page, which leaves the shell's own cost, and to
// that window painting as the client paints, which leaves the painting mode out as well.
// --inactive makes another window the active one once the first page has loaded, and
// --power-saver runs the processes with a stand-in power-profiles service on a private system
// bus that says the desktop's power saver is on: both bring the client's page to rest, so only
// `client` and `console` run, for their rest.
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "core/config.h"
#include "gtk/window/x11_window_manager.h"
#include "polling.h"
#include "power_profiles.h"
#include "process_tree.h"
#include "gtk/startup/run_client.h"
#include "virtual_display.h"
#include "web_process_cpu.h"
#include "median.h"

namespace {

using namespace tavix;
using bench::web_process_ticks;
using bench::median;

constexpr gint64 kRestFromUs = 16'000'000;
constexpr gint64 kRestUntilUs = 26'000'000;
constexpr const char* kBarePage = "<!DOCTYPE html><title>bare</title><p>bare</p>";

gint64 monotonic_us() { return g_get_monotonic_time(); }

// ---- in the measured process ----

long peak_rss_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

struct Probe {
  gint64 started_us = 0;
  bool activate_another_window = false;
  std::string then_load;  // a page to go on to once the first one has loaded
  gint64 loaded_us = 0;
  std::map<int, long> ticks_at_rest;
  double rest_percent = 0;
};

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  if (event != WEBKIT_LOAD_FINISHED || probe->loaded_us) return;
  probe->loaded_us = monotonic_us();
  if (!probe->then_load.empty()) webkit_web_view_load_uri(view, probe->then_load.c_str());
  if (probe->activate_another_window) {
    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(other), 300, 200);
    gtk_widget_show_all(other);
    gtk_window_present_with_time(GTK_WINDOW(other), gtk::activation_time(other));
  }
}

// Samples the web processes when rest begins and ends, then ends the main loop.
void watch_rest(WebKitWebView* view, Probe& probe) {
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &probe);
  auto at = [&](gint64 offset_us) {
    return static_cast<guint>(std::max<gint64>(0, probe.started_us + offset_us - monotonic_us()) /
                              1000);
  };
  g_timeout_add(at(kRestFromUs), [](gpointer data) {
    static_cast<Probe*>(data)->ticks_at_rest = web_process_ticks();
    return G_SOURCE_REMOVE;
  }, &probe);
  g_timeout_add(at(kRestUntilUs), [](gpointer data) {
    auto* p = static_cast<Probe*>(data);
    long used = 0;
    for (const auto& [pid, ticks] : web_process_ticks()) {
      auto before = p->ticks_at_rest.find(pid);
      used += ticks - (before == p->ticks_at_rest.end() ? 0 : before->second);
    }
    const double seconds = static_cast<double>(kRestUntilUs - kRestFromUs) / 1e6;
    p->rest_percent = 100.0 * static_cast<double>(used) /
                      static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }, &probe);
}

int report(const Probe& probe) {
  if (!probe.loaded_us) {
    std::cerr << "the first page never finished loading\n";
    return 1;
  }
  std::printf("RESULT %.1f %.1f %ld",
              static_cast<double>(probe.loaded_us - probe.started_us) / 1000,
              probe.rest_percent, peak_rss_kb());
  // The web processes, for the driver to wait until they are gone.
  for (const auto& [pid, ticks] : web_process_ticks()) std::printf(" %d", pid);
  std::printf("\n");
  return 0;
}

// The client exactly as main() runs it; only the probe is added.
int run_probed_client(Probe& probe) {
  gtk::run_client({}, [&](gtk::Client& client) {
    watch_rest(client.main_window()->web_view(), probe);
  });
  return report(probe);
}

void serve_bare_page(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* page = g_memory_input_stream_new_from_data(kBarePage, -1, nullptr);
  webkit_uri_scheme_request_finish(request, page, -1, "text/html");
  g_object_unref(page);
}

// Any stored file by its path, "bare://page/" being the landing page; no policy, no nonces.
void serve_stored_bytes(WebKitURISchemeRequest* request, gpointer) {
  std::string key = webkit_uri_scheme_request_get_path(request);
  if (key == "/") key = "/index.html";
  std::optional<std::string> bytes = builtin_assets().get(key);
  if (!bytes) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, key.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const gssize length = static_cast<gssize>(bytes->size());
  GInputStream* stream = g_memory_input_stream_new_from_data(
      g_memdup2(bytes->data(), bytes->size()), length, g_free);
  webkit_uri_scheme_request_finish(request, stream, length,
                                   key.ends_with(".css") ? "text/css" : "text/html");
  g_object_unref(stream);
}

int run_bare(Probe& probe, bool same_page, bool on_the_cpu) {
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(
      context, "bare", same_page ? serve_stored_bytes : serve_bare_page, nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), kMainWindowSize.width,
                              kMainWindowSize.height);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  if (on_the_cpu) {
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  gtk_window_maximize(GTK_WINDOW(window));
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://page/");
  watch_rest(WEBKIT_WEB_VIEW(view), probe);
  gtk_main();
  return report(probe);
}

// ---- in the driver ----

struct Run {
  double load_ms = 0;
  double rest_percent = 0;
  double rss_kb = 0;
};

enum class Mode { kActive, kInactive, kPowerSaver };

std::optional<Run> start_and_measure(const std::string& kind, Mode mode,
                                     const std::vector<std::string>& environment) {
  const std::string started = std::to_string(monotonic_us());
  auto child = test::ChildProcess::start(
      {std::filesystem::read_symlink("/proc/self/exe").string(), "--measure", kind, started,
       mode == Mode::kInactive ? "inactive" : "active"},
      environment);
  if (!child) return std::nullopt;
  child.value()->wait();
  const std::string text = child.value()->standard_output();

  Run run;
  int read = 0;
  if (std::sscanf(text.c_str(), "RESULT %lf %lf %lf%n", &run.load_ms, &run.rest_percent,
                  &run.rss_kb, &read) != 3) {
    std::cerr << child.value()->standard_error();
    return std::nullopt;
  }
  // The web processes of this run go before the next one starts.
  std::istringstream pids(text.substr(static_cast<size_t>(read)));
  for (pid_t pid; pids >> pid;) {
    if (!test::poll_until([&] { return test::has_ended(pid); }, std::chrono::seconds(10))) {
      std::cerr << "web process " << pid << " outlived its client\n";
    }
  }
  return run;
}

int drive(int rounds, Mode mode) {
  Result<std::unique_ptr<test::VirtualDisplay>> display = test::VirtualDisplay::start({1920, 1080});
  if (!display) {
    std::cerr << display.error().message() << "\n";
    return 1;
  }
  std::vector<std::string> environment = test::environment_without({});
  test::PowerSaverBus power_saver;
  if (mode == Mode::kPowerSaver) {
    auto started = test::start_power_saver_bus();
    if (!started) {
      std::cerr << started.error().message() << "\n";
      return 1;
    }
    power_saver = std::move(started).value();
    environment = test::environment_without({"DBUS_SYSTEM_BUS_ADDRESS"});
    environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + power_saver.address);
  }
  const std::vector<std::string> kinds =
      mode == Mode::kActive
          ? std::vector<std::string>{"client", "console", "bare", "same", "same-cpu"}
          : std::vector<std::string>{"client", "console"};
  std::map<std::string, std::vector<Run>> runs;
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < kinds.size(); ++i) {
      const std::string& kind = kinds[(i + static_cast<size_t>(round)) % kinds.size()];
      std::optional<Run> run = start_and_measure(kind, mode, environment);
      if (!run) {
        std::cerr << kind << ": no result\n";
        return 1;
      }
      std::printf("round %d %-8s load %7.1f ms  rest %6.1f %% of a core  rss %8.0f kB\n",
                  round + 1, kind.c_str(), run->load_ms, run->rest_percent, run->rss_kb);
      std::fflush(stdout);
      runs[kind].push_back(*run);
    }
  }

  auto medians = [&](const std::string& kind) {
    std::vector<double> load, rest, rss;
    for (const Run& r : runs[kind]) {
      load.push_back(r.load_ms);
      rest.push_back(r.rest_percent);
      rss.push_back(r.rss_kb);
    }
    return Run{median(load), median(rest), median(rss)};
  };
  const Run client = medians("client"), console = medians("console");
  std::printf("\nmedians of %d rounds\n", rounds);
  if (mode != Mode::kActive) {
    std::printf("  web process at rest (16-26 s), %s  landing %5.1f %%  workbench %5.1f %%\n",
                mode == Mode::kInactive ? "another window active" : "power saver on",
                client.rest_percent, console.rest_percent);
    return 0;
  }
  const Run bare = medians("bare"), same = medians("same"), same_cpu = medians("same-cpu");
  std::printf("  start -> landing load finished  client %7.1f ms  bare %7.1f ms  ratio %.2f\n",
              client.load_ms, bare.load_ms, client.load_ms / bare.load_ms);
  std::printf("  the landing page's bytes, bare  %7.1f ms  client / it %.2f  it / bare %.2f\n",
              same.load_ms, client.load_ms / same.load_ms, same.load_ms / bare.load_ms);
  std::printf("  the same, painted on the CPU    %7.1f ms  client / it %.2f\n", same_cpu.load_ms,
              client.load_ms / same_cpu.load_ms);
  std::printf(
      "  web process at rest (16-26 s)    landing %5.1f %%  workbench %5.1f %%  bare %5.1f %%\n",
      client.rest_percent, console.rest_percent, bare.rest_percent);
  std::printf("  UI-process peak RSS             client %7.0f kB  bare %7.0f kB  ratio %.2f\n",
              client.rss_kb, bare.rss_kb, client.rss_kb / bare.rss_kb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--measure") == 0) {
    Probe probe;
    probe.started_us = std::atoll(argv[3]);
    probe.activate_another_window = std::strcmp(argv[4], "inactive") == 0;
    const std::string kind = argv[2];
    if (kind == "bare" || kind.starts_with("same")) {
      return run_bare(probe, kind != "bare", kind == "same-cpu");
    }
    if (kind == "console") probe.then_load = std::string(kAppOrigin) + "/client/dashboard.html";
    return run_probed_client(probe);
  }
  int rounds = 5;
  Mode mode = Mode::kActive;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--inactive") == 0) {
      mode = Mode::kInactive;
    } else if (std::strcmp(argv[i], "--power-saver") == 0) {
      mode = Mode::kPowerSaver;
    } else {
      std::cerr << "usage: tavix_start_bench [--rounds N] [--inactive | --power-saver]\n";
      return 2;
    }
  }
  return drive(rounds, mode);
}
