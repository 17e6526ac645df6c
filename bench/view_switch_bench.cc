// How long the console takes to show another view, in the client as main() builds it (maximised
// on a private 1920×1080 X server), beside the two-frame floor measured in the same run.
//
//   tavix_view_switch_bench [--passes N] [--rest [--inactive | --power-saver]]
//                           [--reduced-motion] [--style CSS] [--views KEY,KEY...]
//
// A switch is timed in the page, from go(view) at the start of a frame until two animation
// frames later: the frame that paints the new view, and the next one, which can only begin once
// that paint is done. "floor" is the same two frames without a switch, and "blank" the same two
// frames when the whole window is repainted with nothing on it (the page hidden): what any change
// that covers the window costs, whatever the page draws. Every view is opened in
// the console's order, N passes (default 5); each line gives the median and the worst pass, and
// the median CPU time the web processes used for it (on a busy machine the steadier figure).
// --rest then opens every view once more and gives the CPU its web processes use from 6 to 16 s
// after (one of the engine's looks at the page's memory in each), in percent of one core: with
// the client's window active, or with --inactive while another window is, or with --power-saver
// while a stand-in power-profiles service on a private system bus says the desktop's power saver
// is on (both bring the page to rest). --style adds a style sheet to the console first, to find
// out what a page's paint time is spent on (for instance "*{box-shadow:none!important}");
// --views measures only the views named. --reduced-motion runs it all as on a desktop that asks for
// less animation (GTK's gtk-enable-animations off).
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "drive/wait.h"
#include "gtk/platform/gtk_platform.h"
#include "gtk/startup/client.h"
#include "gtk/window/x11_window_manager.h"
#include "power_profiles.h"
#include "virtual_display.h"
#include "web_process_cpu.h"
#include "median.h"

namespace {

using namespace tavix;
using gtk::milliseconds;
using bench::median;

constexpr milliseconds kScriptTimeout(10000);

// The two frames after `switch_to` is called at the start of a frame, in milliseconds.
std::string two_frames_script(const std::string& switch_to) {
  return "const frame = () => new Promise(r => requestAnimationFrame(r));"
         "await frame();"
         "const start = performance.now();" +
         switch_to +
         "await frame(); await frame();"
         "return performance.now() - start;";
}

std::string js_string(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

struct Sample {
  double wall_ms = 0;
  double cpu_ms = 0;
};

struct Options {
  int passes = 5;
  bool rest = false;
  bool inactive = false;
  bool power_saver = false;
  bool reduced_motion = false;
  std::string style;
  std::string views;  // comma-separated; empty for all
};

class Console {
 public:
  explicit Console(WebKitWebView* view) : view_(view) {}

  bool open(const std::string& style) {
    const std::string address = std::string(kAppOrigin) + "/client/dashboard.html";
    if (Status loaded = gtk::load_and_wait(view_, address, milliseconds(30000)); !loaded) {
      std::cerr << "the console did not load: " << loaded.error().message() << "\n";
      return false;
    }
    if (!style.empty()) {
      // Through the style sheet's object model, which the page's policy leaves open.
      (void)gtk::run_script(view_,
                            "const sheet = new CSSStyleSheet(); sheet.replaceSync(" +
                                js_string(style) + ");"
                                "document.adoptedStyleSheets = [sheet]; true",
                            kScriptTimeout);
    }
    come_to_rest();
    return true;
  }

  // The console's views in its order, or those of `only` (comma-separated) that it has.
  std::vector<std::string> views(const std::string& only) {
    Result<std::string> json = gtk::run_script(
        view_,
        "Array.from(document.querySelectorAll('.nav-i')).map(e => e.dataset.p)"
        "  .filter(p => !" + js_string(only) + " || " + js_string(only) +
            ".split(',').includes(p)).join(' ')",
        kScriptTimeout);
    std::vector<std::string> keys;
    if (!json) return keys;
    std::string list = json.value();
    list.erase(std::remove(list.begin(), list.end(), '"'), list.end());
    for (size_t at = 0; at < list.size();) {
      const size_t end = std::min(list.find(' ', at), list.size());
      if (end > at) keys.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return keys;
  }

  // Wall time in the page, or a negative number when the page gave no figure; and the CPU the
  // web processes used meanwhile, the frame waited for before the start included.
  Sample two_frames(const std::string& switch_to) {
    const long long cpu_before = bench::web_process_cpu_ns();
    Result<std::string> ms =
        gtk::run_async_function(view_, two_frames_script(switch_to), kScriptTimeout);
    const double cpu_ms = static_cast<double>(bench::web_process_cpu_ns() - cpu_before) / 1e6;
    return {ms ? std::atof(ms.value().c_str()) : -1, cpu_ms};
  }

  Sample switch_to(const std::string& key) {
    const Sample sample = two_frames("go(" + js_string(key) + ");");
    come_to_rest();
    return sample;
  }

  // The whole window repainted with nothing to draw; the page is shown again afterwards.
  Sample blank_window() {
    const Sample sample = two_frames("document.documentElement.style.visibility = 'hidden';");
    (void)gtk::run_script(view_, "document.documentElement.style.visibility = ''; true",
                          kScriptTimeout);
    come_to_rest();
    return sample;
  }

  void go(const std::string& key) {
    (void)gtk::run_script(view_, "go(" + js_string(key) + "); true", kScriptTimeout);
  }

  void come_to_rest() {
    (void)gtk::finish_animations(view_, kScriptTimeout);
    gtk::spin_for(milliseconds(300));  // the last frames reach the screen; the machine calms
  }

 private:
  WebKitWebView* view_;
};

struct Figures {
  double median_ms, worst_ms, median_cpu_ms;
};

Figures figures_of(const std::vector<Sample>& samples) {
  std::vector<double> wall, cpu;
  for (const Sample& sample : samples) {
    wall.push_back(sample.wall_ms);
    cpu.push_back(sample.cpu_ms);
  }
  return {median(wall), *std::max_element(wall.begin(), wall.end()), median(cpu)};
}

void measure_switches(Console& console, const std::vector<std::string>& keys, int passes) {
  std::vector<std::vector<Sample>> samples(keys.size());
  std::vector<Sample> idle, blank;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < keys.size(); ++i) {
      idle.push_back(console.two_frames(""));
      samples[i].push_back(console.switch_to(keys[i]));
    }
    blank.push_back(console.blank_window());
  }
  const Figures floor = figures_of(idle);
  std::printf("view switch: go(view) until two frames later, %d passes; two frames at 60 Hz: "
              "%.1f ms\n", passes, 2000.0 / 60);
  std::printf("  %-10s %9s %9s %7s %10s\n", "view", "median", "worst", "/floor", "web CPU");
  std::vector<double> medians;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Figures view = figures_of(samples[i]);
    medians.push_back(view.median_ms);
    std::printf("  %-10s %6.1f ms %6.1f ms %7.2f %7.1f ms\n", keys[i].c_str(), view.median_ms,
                view.worst_ms, view.median_ms / floor.median_ms, view.median_cpu_ms);
  }
  std::printf("  %-10s %6.1f ms %6.1f ms %7s %7.1f ms\n", "floor", floor.median_ms,
              floor.worst_ms, "", floor.median_cpu_ms);
  const Figures blank_window = figures_of(blank);
  std::printf("  %-10s %6.1f ms %6.1f ms %7.2f %7.1f ms\n", "blank", blank_window.median_ms,
              blank_window.worst_ms, blank_window.median_ms / floor.median_ms,
              blank_window.median_cpu_ms);
  std::printf("  median over the views %.1f ms, worst view %.1f ms\n", median(medians),
              *std::max_element(medians.begin(), medians.end()));
}

// Another window, made the active one.
GtkWidget* activate_another_window() {
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(other), 300, 200);
  gtk_widget_show_all(other);
  gtk_window_present_with_time(GTK_WINDOW(other), gtk::activation_time(other));
  if (!gtk::spin_until([&] { return gtk_window_is_active(GTK_WINDOW(other)); },
                       milliseconds(10000))) {
    std::cerr << "the other window never became active\n";
  }
  return other;
}

void measure_rest(Console& console, const std::vector<std::string>& keys, const Options& options) {
  GtkWidget* other = options.inactive ? activate_another_window() : nullptr;
  std::printf("web processes at rest, 6-16 s after opening a view, %% of one core (%s)\n",
              options.inactive      ? "another window active"
              : options.power_saver ? "power saver on"
                                    : "the client's window active");
  std::fflush(stdout);
  for (const std::string& key : keys) {
    console.go(key);
    gtk::spin_for(milliseconds(6000));
    const double percent = bench::web_process_cpu_percent([] {
      gtk::spin_for(milliseconds(10000));
    });
    std::printf("  %-10s %5.1f %%\n", key.c_str(), percent);
    std::fflush(stdout);
  }
  if (other) gtk_widget_destroy(other);
}

int run(const Options& options) {
  Result<std::unique_ptr<gtk::Client>> client = gtk::Client::create();
  if (!client) {
    std::cerr << client.error().message() << "\n";
    return 1;
  }
  if (options.reduced_motion) {
    // Set after start: the pages follow the setting whenever the desktop changes it.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }
  gtk::AppWindow* window = client.value()->main_window();
  gtk::spin_until([&] { return window->is_maximized(); }, milliseconds(10000));

  Console console(window->web_view());
  if (!console.open(options.style)) return 1;
  const std::vector<std::string> keys = console.views(options.views);
  if (keys.empty()) {
    std::cerr << "the console shows no views\n";
    return 1;
  }
  measure_switches(console, keys, options.passes);
  if (options.rest) measure_rest(console, keys, options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc) {
      options.passes = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--rest") == 0) {
      options.rest = true;
    } else if (std::strcmp(argv[i], "--inactive") == 0) {
      options.inactive = true;
    } else if (std::strcmp(argv[i], "--power-saver") == 0) {
      options.power_saver = true;
    } else if (std::strcmp(argv[i], "--reduced-motion") == 0) {
      options.reduced_motion = true;
    } else if (std::strcmp(argv[i], "--style") == 0 && i + 1 < argc) {
      options.style = argv[++i];
    } else if (std::strcmp(argv[i], "--views") == 0 && i + 1 < argc) {
      options.views = argv[++i];
    } else {
      std::cerr << "usage: tavix_view_switch_bench [--passes N] [--rest [--inactive | "
                   "--power-saver]] [--reduced-motion] "
                   "[--style CSS] [--views KEY,KEY...]\n";
      return 2;
    }
  }
  Result<std::unique_ptr<test::VirtualDisplay>> display = test::VirtualDisplay::start({1920, 1080});
  if (!display) {
    std::cerr << display.error().message() << "\n";
    return 1;
  }
  // Set before the client starts: GLib's power profile monitor reads the system bus once.
  test::PowerSaverBus power_saver;
  if (options.power_saver) {
    auto started = test::start_power_saver_bus();
    if (!started) {
      std::cerr << started.error().message() << "\n";
      return 1;
    }
    power_saver = std::move(started).value();
    setenv("DBUS_SYSTEM_BUS_ADDRESS", power_saver.address.c_str(), 1);
  }
  return run(options);
}
