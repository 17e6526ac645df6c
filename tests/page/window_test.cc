// The client's own window, started as the program starts it, under a real window manager.
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "app/startup.h"
#include "app/window_placement.h"
#include "gtk/gtk_platform.h"
#include "gtk/wait.h"
#include "page_harness.h"
#include "x_desktop.h"

namespace tavix::test {
namespace {

using gtk::milliseconds;

// Gives each test a started application whose main window already reports itself zoomed, so a test
// about the normal size calls unzoom() first. window_ is a borrowed pointer and must not be used
// once the window has closed.
class ClientWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = gtk::GtkPlatform::create();
    ASSERT_TRUE(created);
    platform_ = std::move(created).value();
    application_ =
        std::make_unique<Application>(*platform_, make_config(), builtin_assets(), log_);
    ASSERT_TRUE(application_->start());
    window_ = platform_->window("main");
    ASSERT_TRUE(window_);
    ASSERT_TRUE(settle([&] { return window_->is_zoomed(); })) << "never maximised";
  }

  // Runs even when an assertion in SetUp failed, so either pointer may still be null here, which
  // reset() accepts.
  void TearDown() override {
    application_.reset();
    platform_.reset();
  }

  // Moves, resizes and state changes take effect some time after they are requested, so tests poll
  // for the result instead of reading it once. False means five seconds passed without it.
  bool settle(const std::function<bool()>& done) {
    return gtk::spin_until(done, milliseconds(5000));
  }

  GdkRectangle frame() const {
    GdkRectangle extents{};
    gdk_window_get_frame_extents(gdk_native(), &extents);
    return extents;
  }
  GdkWindow* gdk_native() const { return gtk_widget_get_window(GTK_WIDGET(window_->gtk_window())); }
  Size content_size() const {
    return {gdk_window_get_width(gdk_native()), gdk_window_get_height(gdk_native())};
  }
  // The page's area: the window's content less the menu bar.
  Size view_size() const {
    GtkWidget* view = GTK_WIDGET(window_->web_view());
    return {gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view)};
  }
  std::string describe() const {
    GdkRectangle f = frame();
    return "frame " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
           std::to_string(f.width) + "x" + std::to_string(f.height) + ", page " +
           std::to_string(view_size().width) + "x" + std::to_string(view_size().height);
  }

  // Declared before application_, which is given it by reference: members are destroyed in reverse
  // order, so the stream outlives the application.
  std::ostringstream log_;
  std::unique_ptr<gtk::GtkPlatform> platform_;
  std::unique_ptr<Application> application_;
  gtk::AppWindow* window_ = nullptr;
};

TEST_F(ClientWindowTest, StartsMaximisedInFrontWithItsTitle) {
  // The frame covers the whole screen (its borders may lie just outside it), and the content
  // takes all of it but the title bar.
  auto fills_screen = [&] {
    // With a 40-pixel title bar the origin is y = 40 and the content 1560 high, and 40 + 1560 =
    // 1600. A frame at x = -4 and 2568 wide passes too, since it reaches 2564.
    GdkRectangle f = frame();
    int x = 0, y = 0;
    gdk_window_get_origin(gdk_native(), &x, &y);
    return f.x <= 0 && f.y <= 0 && f.x + f.width >= 2560 && f.y + f.height >= 1600 && x == 0 &&
           content_size().width == 2560 && y + content_size().height == 1600;
  };
  EXPECT_TRUE(settle(fills_screen)) << frame().x << "," << frame().y << " " << frame().width
                                    << "x" << frame().height;
  EXPECT_EQ(shown_title(window_->gtk_window()), "TAVIX 智能获客系统 v3.3.0");
  EXPECT_TRUE(settle([&] { return is_active_window(window_->gtk_window()); }));
  EXPECT_EQ(log_.str(), "");
}

TEST_F(ClientWindowTest, UnmaximisingReturnsTo1440By900Centred) {
  window_->unzoom();
  ASSERT_TRUE(settle([&] { return !window_->is_zoomed() && view_size() == Size{1440, 900}; }))
      << describe();
  Point expected = centred_origin({{0, 0}, {2560, 1600}}, {1440, 900});
  EXPECT_TRUE(settle([&] { return frame().x == expected.x && frame().y == expected.y; }))
      << describe();
}

TEST_F(ClientWindowTest, CannotBeMadeSmallerThan1280By720) {
  window_->unzoom();
  ASSERT_TRUE(settle([&] { return !window_->is_zoomed() && view_size() == Size{1440, 900}; }))
      << describe();
  // Under the minimum both ways. The request goes through the window manager as a user's would,
  // and the limit holds for the page's area, so the menu bar's height comes on top of 720.
  request_user_resize(window_->gtk_window(), {800, 500});
  EXPECT_TRUE(settle([&] { return view_size() == Size{1280, 720}; })) << describe();
}

// The user resizes the window and maximises it through the window manager (its title bar), not
// through the client: restoring it returns to the user's frame.
TEST_F(ClientWindowTest, UnmaximisingReturnsToTheFrameTheUserGaveIt) {
  window_->unzoom();
  ASSERT_TRUE(settle([&] { return !window_->is_zoomed() && view_size() == Size{1440, 900}; }))
      << describe();
  request_user_resize(window_->gtk_window(), {1600, 1000});
  // The request sets the whole content, menu bar included, so content_size() is what reaches 1600
  // by 1000; view_size() stays lower by the menu bar.
  ASSERT_TRUE(settle([&] { return content_size() == Size{1600, 1000}; })) << describe();
  const GdkRectangle users = frame();

  request_user_maximize(window_->gtk_window(), true);
  // The state flag can change before the frame has grown, so both are awaited; otherwise the
  // restore below could begin from a half-finished maximise.
  ASSERT_TRUE(settle([&] { return window_->is_zoomed() && frame().width >= 2560; }))
      << describe();
  // The window manager restores its own record first; the client asks for its own from its
  // handler of the state change, which runs before this one.
  bool client_reacted = false;
  const gulong watch = g_signal_connect_after(
      window_->gtk_window(), "window-state-event",
      G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer reacted) {
        // This event also reports other changes, such as focus, so the flag is set just when the
        // maximised bit changed and is now clear.
        if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) &&
            !(event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)) {
          *static_cast<bool*>(reacted) = true;
        }
        return FALSE;
      }),
      &client_reacted);
  request_user_maximize(window_->gtk_window(), false);
  // Kept in a variable so that the handler is disconnected before ASSERT_TRUE can leave the test:
  // it holds the address of a local.
  const bool reacted = settle([&] { return client_reacted; });
  g_signal_handler_disconnect(window_->gtk_window(), watch);
  ASSERT_TRUE(reacted) << "the window never saw its restore";
  auto at_users_frame = [&] {
    GdkRectangle now = frame();
    return !window_->is_zoomed() && now.x == users.x && now.y == users.y &&
           now.width == users.width && now.height == users.height;
  };
  EXPECT_TRUE(settle(at_users_frame)) << describe() << ", the user's was " << users.x << ","
                                      << users.y << " " << users.width << "x" << users.height;
}

TEST_F(ClientWindowTest, BareOriginShowsTheLandingPage) {
  WebKitWebView* view = window_->web_view();
  // A fresh web process's first page takes seconds on a busy machine.
  ASSERT_TRUE(gtk::spin_until([&] { return !webkit_web_view_is_loading(view); },
                              milliseconds(20000)));
  // A missing asset gives an empty string, which the title search below then rejects. landing must
  // outlive title, whose matches are iterators into it.
  std::string landing = builtin_assets().get("/index.html").value_or("");
  std::smatch title;
  ASSERT_TRUE(std::regex_search(landing, title, std::regex("<title>([^<]*)</title>")));
  // The script's result comes back as JSON, so a string carries its quotes: a title of Home would
  // arrive as "Home", hence the quotes added to the expected value.
  Result<std::string> shown = gtk::run_script(view, "document.title", milliseconds(5000));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.value(), "\"" + title[1].str() + "\"");
  EXPECT_EQ(std::string(webkit_web_view_get_uri(view)).rfind("app://localhost", 0), 0u);
}

TEST_F(ClientWindowTest, RunEndsWhenTheLastWindowCloses) {
  // run() blocks until the application ends, so the close has to come from a timer inside its
  // loop. G_SOURCE_REMOVE makes it fire once.
  g_timeout_add(200, [](gpointer window) {
    gtk_window_close(static_cast<GtkWindow*>(window));
    return G_SOURCE_REMOVE;
  }, window_->gtk_window());
  platform_->run();
  EXPECT_FALSE(platform_->window("main"));
}

TEST_F(ClientWindowTest, QuitShortcutEndsTheApplication) {
  g_timeout_add(200, [](gpointer) {
    press_keys("<Control>q");
    return G_SOURCE_REMOVE;
  }, nullptr);
  platform_->run();
  EXPECT_FALSE(platform_->window("main"));
}

TEST(ClientAppearanceTest, StaysLightWhenTheDesktopPrefersDark) {
  auto platform = gtk::GtkPlatform::create();
  ASSERT_TRUE(platform);
  // Read after the platform exists, since GTK must have been initialised. These settings are
  // shared by the whole process, so the dark values are in place before the application is built.
  GtkSettings* settings = gtk_settings_get_default();
  g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, "gtk-theme-name",
               "Adwaita-dark", nullptr);
  std::ostringstream log;
  Application application(*platform.value(), make_config(), builtin_assets(), log);
  ASSERT_TRUE(application.start());
  gboolean dark = TRUE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme,
               nullptr);
  EXPECT_FALSE(dark);
  EXPECT_STREQ(theme, "Adwaita");
  g_free(theme);
}

// The Edit items act on the web view's focused field, through their shortcuts.
TEST(ClientMenuTest, CopyAndPasteShortcutsWorkInAPageField) {
  auto platform = gtk::GtkPlatform::create();
  ASSERT_TRUE(platform);
  std::ostringstream log;
  Application application(*platform.value(), make_config(), fixture_assets(), log);
  ASSERT_TRUE(application.start());
  gtk::AppWindow* window = platform.value()->window("main");
  WebKitWebView* view = window->web_view();
  ASSERT_TRUE(gtk::load_and_wait(view, "app://localhost/editing.html", milliseconds(20000)));
  // Synthetic keys go to whichever window has the focus, so the client must be active before any
  // are sent.
  ASSERT_TRUE(gtk::spin_until([&] { return is_active_window(window->gtk_window()); },
                              milliseconds(5000)));

  auto run = [&](const char* script) {
    Result<std::string> value = gtk::run_script(view, script, milliseconds(5000));
    return value ? value.value() : value.error().message();
  };
  run("document.getElementById('from').select()");
  press_keys("<Control>c");
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  ASSERT_TRUE(gtk::spin_until(
      [&] {
        // Returns a new string, or null while the clipboard has no text; the null test has to come
        // before string_view, which cannot be built from null.
        gtk::GCharPtr copied(gtk_clipboard_wait_for_text(clipboard));
        return copied.get() && std::string_view(copied.get()) == "13800138000";
      },
      milliseconds(5000)))
      << "nothing was copied";
  // Pasting waits until the copy has been confirmed, since otherwise the field could receive the
  // clipboard's earlier text.
  run("document.getElementById('to').focus()");
  press_keys("<Control>v");
  EXPECT_TRUE(gtk::spin_until(
      [&] { return run("document.getElementById('to').value") == "\"13800138000\""; },
      milliseconds(5000)))
      << run("document.getElementById('to').value");
}

}  // namespace
}  // namespace tavix::test
