// The client on a Wayland desktop. A Wayland client cannot look at another's windows, so the
// window's state is read in this process, from the client's own window opened through its own
// start-up; the real program is looked at through the compositor's screenshots.
#include <gdk/gdkwayland.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/page_background.h"
#include "app/startup.h"
#include "child_process.h"
#include "drive/wait.h"
#include "gtk/platform/gtk_platform.h"
#include "gtk/web_content/gpu_compositing.h"
#include "in_process_client.h"
#include "picture.h"
#include "polling.h"
#include "run_watchdog.h"
#include "temp_folder.h"
#include "test_screen.h"
#include "wayland_test_compositor.h"
#include "weston_display.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;
using gtk::milliseconds;
using ::testing::IsEmpty;

// Mean difference per channel between the Wayland and the X11 rendering of a page: fonts and
// images are drawn by the same libraries, but the pulsing dots and the renderers' rounding
// differ (by about 0.5). Another page differs from the landing page by dozens.
constexpr double kSamePicture = 4;

TEST(ClientWindowOnWaylandTest, MapsMaximisedWithItsTitleAndRoomForThePage) {
  InProcessClient client;
  ASSERT_TRUE(client.start());
  ASSERT_TRUE(GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()));
  EXPECT_TRUE(eventually([&] { return client.maximised(); })) << "never maximised";
  EXPECT_EQ(gtk_window_get_title(client.window()->gtk_window()),
            main_window_title(client.application().config().package));
  // Maximised on this screen, the page takes its whole width, and its height less the title
  // bar, the menu bar and a desktop's panel.
  const Size screen = wayland_test_screen();
  EXPECT_TRUE(eventually([&] { return client.view_size().width == screen.width; }));
  EXPECT_GE(client.view_size().height, std::min(720, screen.height - 120));
}

// The widest span of the page's colour in any row of the compositor's output.
int widest_page_colour_span(GdkPixbuf* picture) {
  const Rgb colour = kPageBackground;
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* pixels = gdk_pixbuf_get_pixels(picture);
  int widest = 0;
  for (int y = 0; y < gdk_pixbuf_get_height(picture); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < gdk_pixbuf_get_width(picture); ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      if (p[0] == colour.red && p[1] == colour.green && p[2] == colour.blue) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) widest = std::max(widest, last - first + 1);
  }
  return widest;
}

// Un-maximised, the page has its own 1440×900 under GTK's own title bar, and its colour stops
// at the window's own area: the shadow around the window is GTK's, not a band of the page.
TEST(ClientWindowOnWaylandTest, UnmaximisedShowsThe1440By900PageWithItsColourInsideOnly) {
  InProcessClient client;
  ASSERT_TRUE(client.start());
  // The compositor un-maximises a window it has shown maximised.
  ASSERT_TRUE(eventually(
      [&] { return client.maximised() && client.view_size().width == kTestScreen.width; }))
      << "never maximised";
  // Other windows of this process (the page tests') are taken off the output meanwhile.
  std::vector<GtkWidget*> hidden;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* other = toplevels; other; other = other->next) {
    GtkWidget* widget = GTK_WIDGET(other->data);
    if (widget != GTK_WIDGET(client.window()->gtk_window()) && gtk_widget_get_visible(widget)) {
      gtk_widget_hide(widget);
      hidden.push_back(widget);
    }
  }
  g_list_free(toplevels);
  struct ShownAgain {
    std::vector<GtkWidget*>& windows;
    ~ShownAgain() {
      for (GtkWidget* window : windows) gtk_widget_show(window);
    }
  } shown_again{hidden};
  client.window()->unmaximize();
  ASSERT_TRUE(eventually(
      [&] { return !client.maximised() && client.view_size() == Size{1440, 900}; }))
      << client.view_size().width << "x" << client.view_size().height;
  TempFolder scratch("tavix-wayland-shadow");
  const fs::path shot = scratch.path() / "output.png";
  // Looked at until the output shows the un-maximised window.
  int widest = 0;
  EXPECT_TRUE(eventually([&] {
    if (!WestonDisplay::screenshot(shot)) return false;
    Picture output = read_picture(shot);
    widest = output ? widest_page_colour_span(output.get()) : 0;
    return widest > 0 && widest <= 1440;
  })) << "the page's colour spans " << widest << " pixels of a row";
}

TEST(ClientWindowOnWaylandTest, ClosingTheWindowEndsTheClient) {
  InProcessClient client;
  ASSERT_TRUE(client.start());
  ASSERT_TRUE(eventually([&] { return client.maximised(); }));
  // The compositor's close request reaches GTK as the same delete event.
  g_idle_add(
      [](gpointer window) {
        gtk_window_close(GTK_WINDOW(window));
        return G_SOURCE_REMOVE;
      },
      client.window()->gtk_window());
  RunWatchdog watchdog(std::chrono::seconds(20));
  client.application().run();
  EXPECT_FALSE(watchdog.fired()) << "the client still ran 20 s after its window closed";
}

TEST(GpuCompositingOnWaylandTest, AsksTheWaylandDisplayForItsRenderer) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  ASSERT_TRUE(GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()));
  std::optional<std::string> renderer = gtk::gl_renderer_of(gdk_display_get_default());
  ASSERT_TRUE(renderer) << "no GL context could be made on the Wayland display";
  // This compositor has no GPU: its GL is a software renderer, which never composites.
  EXPECT_FALSE(gtk::use_gpu_compositing(renderer)) << *renderer;
}

// The real program, started as a Wayland desktop starts it.
class ClientProgramOnWaylandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    ASSERT_FALSE(home_.path().empty());
  }

  // Keeps the pictures a failed comparison was made of next to the build, to be looked at.
  void keep_pictures(const std::vector<fs::path>& pictures) const {
    const fs::path kept = TAVIX_PICTURE_OUTPUT;
    fs::create_directories(kept);
    for (const fs::path& picture : pictures) {
      std::error_code ignored;
      fs::copy_file(picture, kept / picture.filename(), fs::copy_options::overwrite_existing,
                    ignored);
    }
  }

  TempFolder scratch_{"tavix-wayland-run"};
  TempFolder home_{"tavix-wayland-client-home"};
};

TEST_F(ClientProgramOnWaylandTest, ShowsTheLandingPageAsOnX11AndWritesNothing) {
  // The page area a maximised window has on this output, and the landing page rendered on X11
  // at that size (the snapshot tool, with no display, runs itself on a private X server).
  Size page{};
  {
    InProcessClient client;
    ASSERT_TRUE(client.start());
    ASSERT_TRUE(eventually(
        [&] { return client.maximised() && client.view_size().width == kTestScreen.width; }));
    page = client.view_size();
  }
  // A round trip: the compositor has taken that window away before the program maps its own.
  gdk_display_sync(gdk_display_get_default());
  const fs::path reference = scratch_.path() / "x11.png";
  auto snapshot = ChildProcess::start(
      {TAVIX_SNAPSHOT_PATH, "", std::to_string(page.width), std::to_string(page.height),
       reference.string()},
      {std::string("PATH=") + std::getenv("PATH"),
       "HOME=" + (scratch_.path() / "snapshot-home").string()});
  ASSERT_TRUE(snapshot) << snapshot.error().message();
  const std::optional<int> shot_status = snapshot.value()->wait_for(std::chrono::minutes(2));
  ASSERT_TRUE(shot_status && WIFEXITED(*shot_status) && WEXITSTATUS(*shot_status) == 0)
      << "tavix-snapshot failed: " << snapshot.value()->standard_error();
  Picture expected = read_picture(reference);
  ASSERT_TRUE(expected);

  auto started = start_client({"HOME=" + home_.path().string(),
                               "XDG_CACHE_HOME=" + (home_.path() / ".cache").string(),
                               std::string("PATH=") + std::getenv("PATH"),
                               "XDG_RUNTIME_DIR=" + std::string(std::getenv("XDG_RUNTIME_DIR")),
                               "WAYLAND_DISPLAY=" + std::string(std::getenv("WAYLAND_DISPLAY")),
                               "GDK_BACKEND=wayland"});
  ASSERT_TRUE(started) << started.error().message();
  ChildProcess& client = *started.value();

  // The page sits at the bottom left of the output, under the panel, the title bar and the
  // menu bar; it is looked at every second until it matches, or for a minute.
  const fs::path shot = scratch_.path() / "wayland.png";
  double difference = 255;
  bool ended = false;
  poll_until(
      [&] {
        if ((ended = client.wait_for(milliseconds(0)).has_value())) return true;
        if (!WestonDisplay::screenshot(shot)) return false;
        if (Picture actual = read_picture(shot)) {
          difference =
              mean_difference(expected.get(), actual.get(), 0, kTestScreen.height - page.height);
        }
        return difference < kSamePicture;
      },
      std::chrono::seconds(60), std::chrono::seconds(1));
  ASSERT_FALSE(ended) << "the client ended: " << client.standard_error();
  EXPECT_LT(difference, kSamePicture)
      << "see wayland.png against x11.png in " << TAVIX_PICTURE_OUTPUT
      << "; the client wrote: " << client.standard_error();
  if (difference >= kSamePicture) keep_pictures({shot, reference});
  EXPECT_THAT(files_written_in_home(home_), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
