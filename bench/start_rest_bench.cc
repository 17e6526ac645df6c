// Start-up and rest of the client against a bare WebKitGTK window, under one private X server.
//
//   tavix_start_bench [--rounds N]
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
// "load finished"; "rest" is the CPU its web processes use from 6 to 11 s after the start, in
// percent of one core; "rss" is the peak resident size of the process itself. The summary gives
// medians and, for load and rss, the client's ratio to the bare window; for load also to the
// bare window showing the same page, which leaves the shell's own cost, and to that window
// painting as the client paints, which leaves the painting mode out as well.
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
#include "gtk/startup/run_client.h"
#include "virtual_display.h"
#include "web_process_cpu.h"
#include "median.h"

namespace {

using namespace tavix;
using bench::web_process_ticks;
using bench::median;

constexpr gint64 kRestFromUs = 6'000'000;
constexpr gint64 kRestUntilUs = 11'000'000;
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
  std::printf("RESULT %.1f %.1f %ld\n",
              static_cast<double>(probe.loaded_us - probe.started_us) / 1000,
              probe.rest_percent, peak_rss_kb());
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

std::optional<Run> start_and_measure(const std::string& kind) {
  const std::string started = std::to_string(monotonic_us());
  auto child = test::ChildProcess::start(
      {std::filesystem::read_symlink("/proc/self/exe").string(), "--measure", kind, started},
      test::environment_without({}));
  if (!child) return std::nullopt;
  child.value()->wait();
  const std::string text = child.value()->standard_output();
  // Let the web processes of this run go before the next one starts.
  g_usleep(1'500'000);

  Run run;
  if (std::sscanf(text.c_str(), "RESULT %lf %lf %lf", &run.load_ms, &run.rest_percent,
                  &run.rss_kb) != 3) {
    std::cerr << child.value()->standard_error();
    return std::nullopt;
  }
  return run;
}

int drive(int rounds) {
  Result<std::unique_ptr<test::VirtualDisplay>> display = test::VirtualDisplay::start({1920, 1080});
  if (!display) {
    std::cerr << display.error().message() << "\n";
    return 1;
  }
  const std::vector<std::string> kinds = {"client", "console", "bare", "same", "same-cpu"};
  std::map<std::string, std::vector<Run>> runs;
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < kinds.size(); ++i) {
      const std::string& kind = kinds[(i + static_cast<size_t>(round)) % kinds.size()];
      std::optional<Run> run = start_and_measure(kind);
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
  const Run client = medians("client"), console = medians("console"), bare = medians("bare"),
            same = medians("same"), same_cpu = medians("same-cpu");
  std::printf("\nmedians of %d rounds\n", rounds);
  std::printf("  start -> landing load finished  client %7.1f ms  bare %7.1f ms  ratio %.2f\n",
              client.load_ms, bare.load_ms, client.load_ms / bare.load_ms);
  std::printf("  the landing page's bytes, bare  %7.1f ms  client / it %.2f  it / bare %.2f\n",
              same.load_ms, client.load_ms / same.load_ms, same.load_ms / bare.load_ms);
  std::printf("  the same, painted on the CPU    %7.1f ms  client / it %.2f\n", same_cpu.load_ms,
              client.load_ms / same_cpu.load_ms);
  std::printf("  web process at rest (6-11 s)    landing %5.1f %%  workbench %5.1f %%  bare %5.1f %%\n",
              client.rest_percent, console.rest_percent, bare.rest_percent);
  std::printf("  UI-process peak RSS             client %7.0f kB  bare %7.0f kB  ratio %.2f\n",
              client.rss_kb, bare.rss_kb, client.rss_kb / bare.rss_kb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) {
    Probe probe;
    probe.started_us = std::atoll(argv[3]);
    const std::string kind = argv[2];
    if (kind == "bare" || kind.starts_with("same")) {
      return run_bare(probe, kind != "bare", kind == "same-cpu");
    }
    if (kind == "console") probe.then_load = std::string(kAppOrigin) + "/client/dashboard.html";
    return run_probed_client(probe);
  }
  int rounds = 5;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[2]));
  else if (argc != 1) {
    std::cerr << "usage: tavix_start_bench [--rounds N]\n";
    return 2;
  }
  return drive(rounds);
}
