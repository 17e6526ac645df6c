// The client on a Wayland desktop. A Wayland client cannot look at another's windows, so the
// window's state is read in this process, from the client's own window opened through its own
// start-up; the real program is looked at through the compositor's screenshots.
#include <gdk/gdkwayland.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/startup.h"
#include "drive/wait.h"
#include "gtk/platform/gtk_platform.h"
#include "gtk/web_content/gpu_compositing.h"
#include "picture.h"
#include "weston_display.h"

namespace tavix::test {
namespace {

namespace fs = std::filesystem;
using gtk::milliseconds;
using ::testing::IsEmpty;

constexpr Size kScreen{2560, 1600};  // the output wayland_test_main.cc gives weston
// Mean difference per channel between the Wayland and the X11 rendering of a page: fonts and
// images are drawn by the same libraries, but the pulsing dots and the renderers' rounding
// differ (by about 0.5). Another page differs from the landing page by dozens.
constexpr double kSamePicture = 4;

// The client's window, opened in this process as the program opens it.
class OpenedClient {
 public:
  OpenedClient() {
    auto created = gtk::GtkPlatform::create();
    if (!created) return;
    platform_ = std::move(created).value();
    application_ =
        std::make_unique<Application>(*platform_, make_config(), builtin_assets(), log_);
    if (application_->start()) window_ = platform_->window(kMainWindowLabel);
  }
  ~OpenedClient() {
    application_.reset();
    platform_.reset();
  }

  gtk::AppWindow* window() const { return window_; }
  Application& application() const { return *application_; }
  bool maximised() const {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_->gtk_window()));
    return native && gtk_widget_get_mapped(GTK_WIDGET(window_->gtk_window())) &&
           (gdk_window_get_state(native) & GDK_WINDOW_STATE_MAXIMIZED);
  }
  // The page's area: the window's content less the menu bar.
  Size page_area() const {
    GtkWidget* view = GTK_WIDGET(window_->web_view());
    return {gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view)};
  }

 private:
  std::ostringstream log_;
  std::unique_ptr<gtk::GtkPlatform> platform_;
  std::unique_ptr<Application> application_;
  gtk::AppWindow* window_ = nullptr;
};

bool settles(const std::function<bool()>& done) {
  return gtk::spin_until(done, milliseconds(10000));
}

TEST(ClientWindowOnWaylandTest, MapsMaximisedWithItsTitleAndRoomForThePage) {
  OpenedClient client;
  ASSERT_TRUE(client.window());
  ASSERT_TRUE(GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()));
  EXPECT_TRUE(settles([&] { return client.maximised(); })) << "never maximised";
  EXPECT_EQ(gtk_window_get_title(client.window()->gtk_window()),
            main_window_title(client.application().config().package));
  // Maximised on this screen, the page takes its whole width.
  EXPECT_TRUE(settles([&] { return client.page_area().width == kScreen.width; }));
  EXPECT_GE(client.page_area().height, 720);
}

TEST(ClientWindowOnWaylandTest, ClosingTheWindowEndsTheClient) {
  OpenedClient client;
  ASSERT_TRUE(client.window());
  ASSERT_TRUE(settles([&] { return client.maximised(); }));
  // The compositor's close request reaches GTK as the same delete event.
  g_idle_add(
      [](gpointer window) {
        gtk_window_close(GTK_WINDOW(window));
        return G_SOURCE_REMOVE;
      },
      client.window()->gtk_window());
  bool ran_on = false;
  guint guard = g_timeout_add_seconds(
      20,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      &ran_on);
  client.application().run();
  EXPECT_FALSE(ran_on) << "the client still ran 20 s after its window closed";
  if (!ran_on) g_source_remove(guard);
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
    char scratch_template[] = "/tmp/tavix-wayland-run-XXXXXX";
    ASSERT_TRUE(mkdtemp(scratch_template));
    scratch_ = scratch_template;
    fs::create_directory(home());
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!HasFailure()) fs::remove_all(scratch_);  // else kept to be looked at
  }

  fs::path home() const { return scratch_ / "home"; }

  // Runs `argv` with `environment` ("NAME=value" entries) and nothing else, its output going
  // to `log`.
  static pid_t spawn(std::vector<std::string> argv, std::vector<std::string> environment,
                     const fs::path& log) {
    std::vector<char*> args, env;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    for (std::string& entry : environment) env.push_back(entry.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &output, nullptr, args.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&output);
    return pid;
  }

  std::vector<std::string> bare_environment() const {
    std::vector<std::string> environment = {
        "HOME=" + home().string(), "XDG_CACHE_HOME=" + (home() / ".cache").string(),
        std::string("PATH=") + std::getenv("PATH")};
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "G_SLICE"}) {
      if (const char* value = std::getenv(variable)) {
        environment.push_back(std::string(variable) + "=" + value);
      }
    }
    return environment;
  }

  std::vector<std::string> everything_in_home() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(home())) {
      found.push_back(entry.path().string());
    }
    return found;
  }

  fs::path scratch_;
  pid_t pid_ = -1;
};

TEST_F(ClientProgramOnWaylandTest, ShowsTheLandingPageAsOnX11AndWritesNothing) {
  // The page area a maximised window has on this output, and the landing page rendered on X11
  // at that size (the snapshot tool, with no display, runs itself on a private X server).
  Size page{};
  {
    OpenedClient client;
    ASSERT_TRUE(client.window());
    ASSERT_TRUE(settles(
        [&] { return client.maximised() && client.page_area().width == kScreen.width; }));
    page = client.page_area();
  }
  gtk::spin_for(milliseconds(200));
  const fs::path reference = scratch_ / "x11.png";
  pid_t snapshot = spawn({TAVIX_SNAPSHOT_PATH, "", std::to_string(page.width),
                          std::to_string(page.height), reference.string()},
                         {std::string("PATH=") + std::getenv("PATH"),
                          "HOME=" + (scratch_ / "snapshot-home").string()},
                         scratch_ / "snapshot.log");
  int status = -1;
  waitpid(snapshot, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "tavix-snapshot failed; see " << scratch_ / "snapshot.log";
  Picture expected = read_picture(reference);
  ASSERT_TRUE(expected);

  std::vector<std::string> environment = bare_environment();
  environment.push_back("XDG_RUNTIME_DIR=" + std::string(std::getenv("XDG_RUNTIME_DIR")));
  environment.push_back("WAYLAND_DISPLAY=" + std::string(std::getenv("WAYLAND_DISPLAY")));
  environment.push_back("GDK_BACKEND=wayland");
  pid_ = spawn({TAVIX_CLIENT_PATH}, environment, scratch_ / "client.log");
  ASSERT_GT(pid_, 0);

  // The page sits at the bottom left of the output, under the panel, the title bar and the
  // menu bar; it is looked at until it matches, or for a minute.
  const fs::path shot = scratch_ / "wayland.png";
  double difference = 255;
  for (int tries = 0; tries < 60 && difference >= kSamePicture; ++tries) {
    gtk::spin_for(milliseconds(1000));
    ASSERT_EQ(waitpid(pid_, nullptr, WNOHANG), 0) << "the client ended";
    if (!WestonDisplay::screenshot(shot)) continue;
    if (Picture actual = read_picture(shot)) {
      difference =
          mean_difference(expected.get(), actual.get(), 0, kScreen.height - page.height);
    }
  }
  EXPECT_LT(difference, kSamePicture)
      << "see " << shot << " against " << reference << ", and the client's output in "
      << scratch_ / "client.log";
  EXPECT_THAT(everything_in_home(), IsEmpty());
}

}  // namespace
}  // namespace tavix::test
