// What the client's window shows from the moment it is mapped until the landing page has
// painted, captured from the X server as fast as it answers: the landing page, or the pages'
// own background colour, never the toolkit's window grey or an empty white.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <set>
#include <sstream>

#include "app/page_background.h"
#include "child_process.h"
#include "polling.h"
#include "temp_folder.h"
// Xlib last: its macros (None, Status) would break the headers above.
// clang-format off
#include "x_windows.h"
#include <X11/Xutil.h>
// clang-format on

namespace tavix::test {
namespace {

constexpr uint32_t kToolkitGrey = 0xF6F5F4;
// The menu bar, drawn in the toolkit's colours, is left out: the band below it is page.
constexpr int kBandTop = 60;
constexpr int kBandHeight = 400;

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

struct Frame {
  std::set<uint32_t> colours;
  bool has_toolkit_grey = false;
};

std::optional<Frame> capture(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) ||
      attributes.map_state != IsViewable || attributes.height <= kBandTop) {
    return std::nullopt;
  }
  const int height = std::min(kBandHeight, attributes.height - kBandTop);
  XImage* image =
      XGetImage(display, window, 0, kBandTop, attributes.width, height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Frame frame;
  for (int y = 0; y < height; y += 3) {
    for (int x = 0; x < attributes.width; x += 3) {
      const auto colour = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
      frame.colours.insert(colour);
      frame.has_toolkit_grey = frame.has_toolkit_grey || colour == kToolkitGrey;
    }
  }
  XDestroyImage(image);
  return frame;
}

std::string hex(uint32_t colour) {
  std::ostringstream text;
  text << '#' << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << colour;
  return text.str();
}

TEST(StartFramesTest, ShowOnlyTheLandingPageOrItsBackground) {
  const uint32_t background = (uint32_t{kPageBackground.red} << 16) |
                              (uint32_t{kPageBackground.green} << 8) | kPageBackground.blue;
  Display* display = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(display, nullptr);
  XErrorHandler previous = XSetErrorHandler(ignore_x_error);  // a window may go meanwhile

  TempFolder home("tavix-client-home");
  auto client = start_client({"HOME=" + home.path().string(),
                              "XDG_CACHE_HOME=" + (home.path() / ".cache").string(),
                              std::string("PATH=") + std::getenv("PATH"),
                              std::string("DISPLAY=") + std::getenv("DISPLAY")});
  ASSERT_TRUE(client) << client.error().message();
  Window window = 0;
  ASSERT_TRUE(poll_until(
      [&] {
        window = managed_window_of(display, client.value()->pid()).value_or(0);
        return window != 0;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(1)));

  // Until the page has painted, a frame may show nothing but the background; a painted page
  // shows many colours (the hero's gradient), and never the toolkit's grey.
  int frames = 0;
  std::vector<std::string> faults;
  auto painted = [&] {
    std::optional<Frame> frame = capture(display, window);
    if (!frame) return false;
    ++frames;
    const bool page = frame->colours.size() > 16;
    if (frame->has_toolkit_grey) {
      faults.push_back("frame " + std::to_string(frames) + " shows the toolkit's grey");
    } else if (!page && frame->colours != std::set<uint32_t>{background}) {
      std::string shown;
      for (uint32_t colour : frame->colours) shown += " " + hex(colour);
      faults.push_back("frame " + std::to_string(frames) + " shows" + shown);
    }
    return page;
  };
  EXPECT_TRUE(poll_until(painted, std::chrono::seconds(60), std::chrono::milliseconds(1)))
      << "the landing page never painted";
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << frames
                              << " frames: " << faults.front();
  XSetErrorHandler(previous);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace tavix::test
