// tavix-snapshot <page-or-url> <width> <height> <out.png>
// Renders a page of the client (e.g. "download.html", "client/dashboard.html#pay" or a full
// app://localhost address) in a window whose content is width × height, through the real page
// server and policy, and writes what the window shows to a PNG file. Without a display it runs
// itself under xvfb-run. A size that is not a whole number from 1 to 16384, or an address outside
// the client's origin, ends it with status 2 before anything starts; a page that does not load
// or a file that cannot be written, with status 1.
// Sizes are logical pixels: under GDK_SCALE=2 the page renders at device scale 2 and the
// picture has twice as many pixels each way (2880 × 1800 for 1440 × 900).
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/page_bridge.h"
#include "snapshot/size_argument.h"
#include "drive/display_scale.h"
#include "drive/sized_window.h"
#include "drive/wait.h"
#include "gtk/startup/client.h"

namespace {

using namespace tavix;
using gtk::milliseconds;

constexpr const char* kUsage =
    "usage: tavix-snapshot <page-or-url> <width> <height> <out.png>\n"
    "width and height are the page's size in logical pixels; under GDK_SCALE=N the page renders\n"
    "at device scale N and the picture is N times as wide and as high";

bool has_display() { return g_getenv("DISPLAY") || g_getenv("WAYLAND_DISPLAY"); }

[[noreturn]] void rerun_under_xvfb(char** argv, int width, int height) {
  // The screen holds the window at its device size.
  const int scale = gtk::display_scale();
  std::string screen = "-screen 0 " + std::to_string(std::max(width, 1920) * scale) + "x" +
                       std::to_string(std::max(height, 1080) * scale) + "x24";
  std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                             const_cast<char*>("-s"), screen.data()};
  for (char** arg = argv; *arg; ++arg) args.push_back(*arg);
  args.push_back(nullptr);
  execvp(args[0], args.data());
  std::cerr << "tavix-snapshot: no display and xvfb-run could not start\n";
  std::exit(1);
}

Result<int> snapshot(gtk::Client& client, const std::string& address, Size size,
                     const std::string& out) {
  Result<gtk::AppWindow*> window = gtk::open_sized_window(client, "snapshot", size);
  if (!window) return window.error();
  WebKitWebView* view = window.value()->web_view();

  if (Status loaded = gtk::load_and_wait(view, address, milliseconds(30000)); !loaded) {
    return loaded.error();
  }
  (void)gtk::finish_animations(view, milliseconds(10000));
  // The frame after the next has begun only once the next one, with the page at rest, is painted.
  (void)gtk::run_async_function(
      view, "await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));",
      milliseconds(10000));

  cairo_surface_t* surface = nullptr;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        *static_cast<cairo_surface_t**>(data) =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
      },
      &surface);
  gtk::spin_until([&] { return surface != nullptr; }, milliseconds(10000));
  if (!surface) return Error::Window("the web view gave no picture");
  cairo_status_t written = cairo_surface_write_to_png(surface, out.c_str());
  cairo_surface_destroy(surface);
  if (written != CAIRO_STATUS_SUCCESS) {
    return Error::Setup("cannot write " + out + ": " + cairo_status_to_string(written));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  std::optional<int> width = parse_size(argv[2]);
  std::optional<int> height = parse_size(argv[3]);
  if (!width || !height) {
    std::cerr << kUsage << "\n(width and height are whole numbers from 1 to 16384)\n";
    return 2;
  }
  const std::string address = page_address(argv[1]);
  if (origin_of(address) != kAppOrigin) {
    std::cerr << "tavix-snapshot: " << argv[1] << " is not a page of the client\n";
    return 2;
  }
  if (!has_display()) rerun_under_xvfb(argv, *width, *height);
  // Only the window at the asked size is opened: not the main window, nor its menu.
  Result<std::unique_ptr<gtk::Client>> client = gtk::Client::create({.start = false});
  Result<int> status = client ? snapshot(*client.value(), address, {*width, *height}, argv[4])
                              : Result<int>(client.error());
  if (!status) {
    std::cerr << "tavix-snapshot: " << status.error().message() << "\n";
    return 1;
  }
  return status.value();
}
